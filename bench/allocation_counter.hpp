#pragma once
// Counts the allocations of a benchmark binary by replacing the global operator new (include
// it in one file of the binary). The address sanitizer owns operator new, so under it nothing
// is counted and ZELM_COUNTS_ALLOCATIONS is 0.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace benchsupport {
inline std::atomic<long> g_allocations{0};
inline thread_local long t_allocations = 0;
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// The calling thread's allocations alone (the main thread's, beside the workers and the mixer).
inline long ThreadAllocations() { return t_allocations; }

// The median number of allocations of one call of step over `calls` calls (a frame's, say).
template <class Step>
long MedianAllocations(int calls, Step&& step) {
    std::vector<long> counts;
    counts.reserve(calls);
    for (int i = 0; i < calls; ++i) {
        const long before = Allocations();
        step();
        counts.push_back(Allocations() - before);
    }
    std::sort(counts.begin(), counts.end());
    return counts.empty() ? 0 : counts[counts.size() / 2];
}
}  // namespace benchsupport

#if defined(__SANITIZE_ADDRESS__)
#define ZELM_COUNTS_ALLOCATIONS 0
#else
#define ZELM_COUNTS_ALLOCATIONS 1
void* operator new(std::size_t n) {
    benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++benchsupport::t_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
