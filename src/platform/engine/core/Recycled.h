#pragma once
// Storage for the engine's small, often made and often freed records (game objects, components, handle
// blocks): a freed block waits, by size, for the next one of its size, so that a shot's bullet copied every few
// frames and destroyed when it lands takes its memory from the last one instead of from the heap. A few hundred
// blocks of each size wait at most; the rest go back to the heap. Each thread keeps its own. Under the address
// and thread sanitizers every block comes from the heap, so that they still see each use after a free.

#include <cstddef>

namespace engine::recycled {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

// For a container a copied component carries (a model's list of materials): its storage recycled as well.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(::engine::recycled::allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { ::engine::recycled::release(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::recycled

// In a class: its instances' storage is recycled (placement new keeps working).
#define TF_RECYCLED_STORAGE                                                                              \
    static void* operator new(std::size_t size) { return ::engine::recycled::allocate(size); }         \
    static void* operator new(std::size_t, void* place) noexcept { return place; }                    \
    static void operator delete(void* block, std::size_t size) noexcept {                              \
        ::engine::recycled::release(block, size);                                                       \
    }
