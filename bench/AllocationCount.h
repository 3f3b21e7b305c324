#pragma once
// Heap allocations made through operator new while counting is on: the benchmarks' "allocs_per_frame".
// TWINFORM_BENCH_ALLOC_TRACE=file also writes where the counted allocations came from (the return addresses of
// each, relative to the program's load address, one allocation a line) for addr2line to name.

namespace bench {

void startCountingAllocations();
// Stops counting; the allocations counted since the start.
long long stopCountingAllocations();

}  // namespace bench
