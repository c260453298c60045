#pragma once
// Counts heap allocations of the whole program, so a benchmark can report allocations per frame:
// every allocation function is replaced (malloc, calloc, realloc, aligned_alloc, posix_memalign,
// every operator new, aligned ones included), so an allocation the standard library or a C library
// makes behind the program's back is counted too. Include in exactly one file of a benchmark
// program. glibc only (it forwards to glibc's own entry points).
//
// With VIALORA_ALLOC_TRACE set, every allocation made while bench_alloc::tracing is true prints a
// backtrace on stderr: how to find where a frame allocates.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

// The replacements below pair malloc with free on purpose; g++ cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace bench_alloc {
inline std::atomic<long> count{0};
inline bool tracing = false;
inline thread_local bool inTrace = false;

inline void Counted() {
    count.fetch_add(1, std::memory_order_relaxed);
    if (!tracing || inTrace) return;
    static const bool wanted = std::getenv("VIALORA_ALLOC_TRACE") != nullptr;
    if (!wanted) return;
    inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    const char line[] = "---- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
    inTrace = false;
}
}  // namespace bench_alloc

extern "C" {
void* malloc(size_t n) {
    bench_alloc::Counted();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    bench_alloc::Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    bench_alloc::Counted();
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    bench_alloc::Counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    bench_alloc::Counted();
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : ENOMEM;
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t n) {
    bench_alloc::Counted();
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    bench_alloc::Counted();
    if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    bench_alloc::Counted();
    return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    bench_alloc::Counted();
    return __libc_malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
