#include <cstdio>
int main() { std::puts("twinform"); return 0; }
