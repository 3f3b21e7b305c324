#include "platform/engine/core/Recycled.h"

#include <new>

namespace engine::recycled {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

void* allocate(std::size_t size) { return ::operator new(size); }
void release(void* block, std::size_t size) noexcept { ::operator delete(block, size); }

#else

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // bigger blocks always come from the heap
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr int kMostWaiting = 256;  // per size

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so that it outlives every object the thread frees while it ends; `closed` once the thread's
// blocks have gone back to the heap.
struct Shelves {
    FreeBlock* first[kClasses];
    int waiting[kClasses];
    bool closed;
};
thread_local Shelves shelves{};

struct Closer {
    ~Closer() {
        for (std::size_t k = 0; k < kClasses; ++k)
            while (FreeBlock* b = shelves.first[k]) {
                shelves.first[k] = b->next;
                ::operator delete(b, (k + 1) * kGrain);
            }
        shelves.closed = true;
    }
};
thread_local Closer closer;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t k = classOf(size);
    if (FreeBlock* b = shelves.first[k]) {
        shelves.first[k] = b->next;
        --shelves.waiting[k];
        return b;
    }
    (void)&closer;  // the thread's closer is made with its first block
    return ::operator new((k + 1) * kGrain);
}

void release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t k = classOf(size);
    if (shelves.closed || shelves.waiting[k] >= kMostWaiting) {
        ::operator delete(block, (k + 1) * kGrain);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = shelves.first[k];
    shelves.first[k] = b;
    ++shelves.waiting[k];
}

#endif

}  // namespace engine::recycled
