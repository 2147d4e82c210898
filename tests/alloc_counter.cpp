/*
 * Replaces the global allocation functions so that a test can count heap allocations between two
 * points. Each request goes through one of two operator new bodies, which add to a shared atomic
 * counter while a flag is set and then take the memory from malloc. Start must come before Stop,
 * and requests from all threads in between are counted together.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, so a zero-byte request asks for one byte and null keeps meaning
    // failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form the standard library may call is replaced, so each allocation and
// its release meet the same allocator (std::stable_sort asks for nothrow memory).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Forwards to the single-object form, so an array request is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace alloc_counter {
void Start() {
    g_allocations = 0;
    g_counting = true;
}
long Stop() {
    g_counting = false;
    return g_allocations.load();
}
}  // namespace alloc_counter
