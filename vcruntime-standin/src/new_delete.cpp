// The allocation functions, which Visual C++ links into every module: the runtime DLL's heap, the
// new handler on failure, then std::bad_alloc.
#include <malloc.h>
#include <stdlib.h>

#include <new>

// Replaces the global operator new and delete family with two heap paths. Forms without
// std::align_val_t go through allocate and free, while forms with it go through allocateAligned
// and _aligned_free. The two must stay paired, because a block from _aligned_malloc cannot be
// handed to free, nor a malloc block to _aligned_free. The nothrow forms wrap the throwing path
// and turn an exception into nullptr.
extern "C" _ACRTIMP int __cdecl _callnewh(size_t size);

namespace std {
const nothrow_t nothrow = nothrow_t();
}

namespace {

void* allocate(size_t size) {
    for (;;) {
        // A request for 0 bytes becomes 1, so that null means failure alone and each live block
        // has its own address.
        if (void* block = malloc(size == 0 ? 1 : size)) return block;
        // Nonzero means a new handler ran and may have freed memory, so the loop tries again; 0
        // ends it. The handler may also leave by throwing.
        if (_callnewh(size) == 0) throw std::bad_alloc();
    }
}

void* allocateAligned(size_t size, std::align_val_t alignment) {
    for (;;) {
        if (void* block = _aligned_malloc(size == 0 ? 1 : size, static_cast<size_t>(alignment)))
            return block;
        if (_callnewh(size) == 0) throw std::bad_alloc();
    }
}

}  // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void* operator new[](size_t size) {
    return allocate(size);
}
void* operator new(size_t size, std::nothrow_t const&) noexcept {
    try {
        // A new handler may throw any type, and an exception leaving a noexcept function would end
        // the program.
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::nothrow_t const&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    free(block);
}
void operator delete[](void* block) noexcept {
    free(block);
}
void operator delete(void* block, std::nothrow_t const&) noexcept {
    free(block);
}
void operator delete[](void* block, std::nothrow_t const&) noexcept {
    free(block);
}
// The size goes unused, since the heap knows the block's extent.
void operator delete(void* block, size_t) noexcept {
    free(block);
}
void operator delete[](void* block, size_t) noexcept {
    free(block);
}

void* operator new(size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
    return operator new(size, alignment, std::nothrow);
}
void operator delete(void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, std::align_val_t, std::nothrow_t const&) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t, std::nothrow_t const&) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
