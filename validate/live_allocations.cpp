// The global allocation functions, replaced so that the validator can count live blocks.
#include "live_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough because the number guards no other memory; only the additions and
// subtractions themselves must not be lost between threads.
std::atomic<std::int64_t> live{0};

void* allocate(std::size_t size) {
    // Each round tries again after the new handler has run, as operator new must. A size of 0 asks
    // malloc for 1 byte, since malloc(0) may return null and would look like a failure.
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            live.fetch_add(1, std::memory_order_relaxed);
            return block;
        }
        // Fetched anew each round, because a handler may install another or remove itself; with
        // none left, bad_alloc ends the loop.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment for aligned_alloc: 20 bytes at alignment
    // 16 give (20 + 15) / 16 * 16 = 32. A size of 0 stays 0 and is replaced by one whole alignment
    // below.
    const std::size_t rounded = (size + align - 1) / align * align;
    for (;;) {
        if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
            live.fetch_add(1, std::memory_order_relaxed);
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void release(void* block) noexcept {
    // Deleting null is allowed and was never counted, so it must leave the count alone.
    if (!block) return;
    live.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

namespace validate {

std::int64_t liveAllocations() {
    return live.load(std::memory_order_relaxed);
}

}  // namespace validate

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The catch is needed because allocate reports failure by throwing, and an exception leaving a
// noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}

// This and the forms below share release: std::free takes blocks from malloc and aligned_alloc
// alike, so size and alignment go unused.
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
