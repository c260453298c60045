#pragma once
// Counts heap allocations of the whole program, so a benchmark can report allocations per frame.
// Include in exactly one file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose; g++ cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace bench_alloc {
inline std::atomic<long> count{0};
}

void* operator new(std::size_t n) {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
