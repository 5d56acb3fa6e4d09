// The Visual C++ runtime's allocation functions, which every module carries in its own copy.
#pragma once

#include <vcruntime.h>

#pragma pack(push, _CRT_PACKING)

extern "C++" {

namespace std {
// A distinct type rather than a plain size_t, so that an alignment cannot be mistaken for the size
// in the overloads of delete below.
enum class align_val_t : size_t {};
struct nothrow_t {
    // Being explicit, the constructor keeps a bare {} from converting to nothrow_t and selecting a
    // nothrow overload by accident.
    explicit nothrow_t() = default;
};
extern nothrow_t const nothrow;
}  // namespace std

_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t size);
// Reports failure by returning null, where the form without the tag throws std::bad_alloc.
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t size,
                                                        std::nothrow_t const&) noexcept;
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t size);
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t size,
                                                          std::nothrow_t const&) noexcept;
void __CRTDECL operator delete(void* block) noexcept;
void __CRTDECL operator delete(void* block, std::nothrow_t const&) noexcept;
void __CRTDECL operator delete[](void* block) noexcept;
void __CRTDECL operator delete[](void* block, std::nothrow_t const&) noexcept;
// The size must be the one that was requested from new.
void __CRTDECL operator delete(void* block, size_t size) noexcept;
void __CRTDECL operator delete[](void* block, size_t size) noexcept;

// Chosen by new-expressions for types aligned more strictly than plain new guarantees. Such a
// block must be released by a delete that takes the same alignment.
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t size, std::align_val_t alignment);
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t size, std::align_val_t alignment,
                                                        std::nothrow_t const&) noexcept;
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t size, std::align_val_t alignment);
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t size, std::align_val_t alignment,
                                                          std::nothrow_t const&) noexcept;
void __CRTDECL operator delete(void* block, std::align_val_t alignment) noexcept;
void __CRTDECL operator delete(void* block, std::align_val_t alignment,
                               std::nothrow_t const&) noexcept;
void __CRTDECL operator delete[](void* block, std::align_val_t alignment) noexcept;
void __CRTDECL operator delete[](void* block, std::align_val_t alignment,
                                 std::nothrow_t const&) noexcept;
void __CRTDECL operator delete(void* block, size_t size, std::align_val_t alignment) noexcept;
void __CRTDECL operator delete[](void* block, size_t size, std::align_val_t alignment) noexcept;

#ifndef __PLACEMENT_NEW_INLINE
#  define __PLACEMENT_NEW_INLINE
// Allocates nothing: the caller supplies storage that is large enough and suitably aligned, and
// keeps ownership of it.
_NODISCARD inline void* __CRTDECL operator new(size_t, void* where) noexcept {
    return where;
}
// Called when a constructor throws during placement new; it does nothing, since the storage
// belongs to the caller.
inline void __CRTDECL operator delete(void*, void*) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#  define __PLACEMENT_VEC_NEW_INLINE
_NODISCARD inline void* __CRTDECL operator new[](size_t, void* where) noexcept {
    return where;
}
inline void __CRTDECL operator delete[](void*, void*) noexcept {}
#endif

}  // extern "C++"

#pragma pack(pop)
