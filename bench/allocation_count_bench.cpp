// The benchmark program's operator new, which counts (see AllocationCount.h). Not a benchmark itself.
#include <execinfo.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"

namespace {

bool g_counting = false;
long long g_allocations = 0;
std::FILE* g_trace = nullptr;
bool g_tracing = false;  // inside the trace's own work: backtrace() may allocate once
std::uintptr_t g_base = 0;

int findBase(dl_phdr_info* info, std::size_t, void*) {
    g_base = info->dlpi_addr;  // the first entry is the program itself
    return 1;
}

void count() {
    if (!g_counting) return;
    ++g_allocations;
    if (!g_trace || g_tracing) return;
    g_tracing = true;
    void* frames[16];
    const int n = ::backtrace(frames, 16);
    for (int i = 1; i < n; ++i)
        std::fprintf(g_trace, "%#lx ", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(frames[i]) - g_base - 1));
    std::fputc('\n', g_trace);
    g_tracing = false;
}

}  // namespace

namespace bench {

void startCountingAllocations() {
    if (const char* file = std::getenv("TWINFORM_BENCH_ALLOC_TRACE"); file && !g_trace) {
        g_trace = std::fopen(file, "w");
        dl_iterate_phdr(findBase, nullptr);
        void* warm[2];
        ::backtrace(warm, 2);  // loads the unwinder before anything is counted
    }
    g_allocations = 0;
    g_counting = true;
}

long long stopCountingAllocations() {
    g_counting = false;
    if (g_trace) std::fflush(g_trace);
    return g_allocations;
}

}  // namespace bench

// Not inlined: g++ would otherwise see the replaced new's memory reach free() and call it a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
    count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return ::operator new(n); }
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    count();
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
