// Counts SDL's own heap allocations (through SDL_SetMemoryFunctions) while
// `counting` is set, for the frame-allocation checks of the test and the bench.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace sdl_alloc_counter {

inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

inline void* Malloc(size_t n) {
    if (counting) ++allocations;
    return std::malloc(n);
}
inline void* Calloc(size_t n, size_t size) {
    if (counting) ++allocations;
    return std::calloc(n, size);
}
inline void* Realloc(void* p, size_t n) {
    if (counting) ++allocations;
    return std::realloc(p, n);
}
inline void Free(void* p) { std::free(p); }

// SDL's allocator counted while the guard lives; SDL's own is put back after
// (both are the C library's, so memory crosses between them safely).
struct Guard {
    SDL_malloc_func m{};
    SDL_calloc_func c{};
    SDL_realloc_func r{};
    SDL_free_func f{};
    Guard() {
        SDL_GetMemoryFunctions(&m, &c, &r, &f);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    }
    ~Guard() { SDL_SetMemoryFunctions(m, c, r, f); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

}  // namespace sdl_alloc_counter
