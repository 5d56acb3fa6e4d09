// std::rethrow_exception as Visual C++'s own library does it: the stored exception is thrown as a
// copy made on this frame's stack, so that the object a handler catches does not depend on the
// exception_ptr. (Wine's msvcp140 throws the stored object itself, which is freed when the last
// exception_ptr to it goes while the exception unwinds: a std::future dropped by its own rethrow.)
#include <windows.h>

#include <cstring>
#include <exception>

namespace {

constexpr DWORD CppExceptionCode = 0xE06D7363;
constexpr ULONG_PTR CppExceptionMagic = 0x19930520;

// The compiler's description of a thrown type. The offsets are relative to the image that threw.
struct ThrowInfo {
    unsigned attributes;
    int destructor;
    int forwardCompatibility;
    int catchableTypes;
};
struct CatchableTypeArray {
    int count;
    int types[1];
};
struct CatchableType {
    unsigned properties;
    int type;
    int memberDisplacement;
    int vbtableDisplacement;
    int displacementWithinVbtable;
    int size;
    int copyFunction;
};
constexpr unsigned HasVirtualBase = 4;

template <typename T>
T at(ULONG_PTR imageBase, int offset) {
    return reinterpret_cast<T>(imageBase + static_cast<ULONG_PTR>(offset));
}

}  // namespace

extern "C" __declspec(dllimport) __declspec(noreturn) void __stdcall _CxxThrowException(
    void* object, const void* throwInfo);

// An exception_ptr starts with the address of the exception's record, in Wine's msvcp140 as in
// Visual C++'s.
[[noreturn]] void __cdecl __ExceptionPtrRethrow(const void* exception) {
    const auto* record = *static_cast<const EXCEPTION_RECORD* const*>(exception);
    if (!record) throw std::bad_exception();
    if (record->ExceptionCode != CppExceptionCode || record->NumberParameters < 4 ||
        record->ExceptionInformation[0] != CppExceptionMagic) {
        RaiseException(record->ExceptionCode, record->ExceptionFlags, record->NumberParameters,
                       record->ExceptionInformation);
        std::terminate();
    }
    void* object = reinterpret_cast<void*>(record->ExceptionInformation[1]);
    const auto* info = reinterpret_cast<const ThrowInfo*>(record->ExceptionInformation[2]);
    const ULONG_PTR imageBase = record->ExceptionInformation[3];
    const auto* types = at<const CatchableTypeArray*>(imageBase, info->catchableTypes);
    const auto* type = at<const CatchableType*>(imageBase, types->types[0]);

    void* copy = __builtin_alloca(static_cast<size_t>(type->size));
    if (type->copyFunction == 0) {
        std::memcpy(copy, object, static_cast<size_t>(type->size));
    } else if (type->properties & HasVirtualBase) {
        at<void (*)(void*, const void*, int)>(imageBase, type->copyFunction)(copy, object, 1);
    } else {
        at<void (*)(void*, const void*)>(imageBase, type->copyFunction)(copy, object);
    }
    _CxxThrowException(copy, info);
}
