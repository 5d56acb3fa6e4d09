// The Visual C++ runtime's core definitions, as the standard library's headers expect them.
#pragma once

#include <corecrt.h>
#include <sal.h>
#include <vadefs.h>

#define _VCRUNTIME_H

#define _CRT_BEGIN_C_HEADER __pragma(pack(push, _CRT_PACKING)) extern "C" {
#define _CRT_END_C_HEADER \
  }                       \
  __pragma(pack(pop))

#define _VCRTIMP __declspec(dllimport)
#define _VCRT_NOALIAS __declspec(noalias)
#define _VCRT_RESTRICT __declspec(restrict)
#define _VCRT_ALLOCATOR __declspec(allocator)
#ifndef _CRTIMP2
#  define _CRTIMP2
#endif
#ifndef _MRTIMP2
#  define _MRTIMP2
#endif

#define _CRT_PACKING 8
#define _PGLOBAL
#define _HAS_EXCEPTIONS 1

#define __CRTDECL __cdecl
#define __CLRCALL_PURE_OR_CDECL __cdecl
#define __CLRCALL_OR_CDECL __cdecl
#define __CLR_OR_THIS_CALL

#define _CRT_STRINGIZE_(x) #x
#define _CRT_STRINGIZE(x) _CRT_STRINGIZE_(x)
#define _CRT_WIDE_(s) L##s
#define _CRT_WIDE(s) _CRT_WIDE_(s)
#define _CRT_CONCATENATE_(a, b) a##b
#define _CRT_CONCATENATE(a, b) _CRT_CONCATENATE_(a, b)
#define _CRT_APPEND(a, b) _CRT_CONCATENATE(a, b)
#define _CRT_UNUSED(x) (void)x
#define __crt_countof(array) (sizeof(array) / sizeof(array[0]))

#define _CRT_HYBRIDPATCHABLE
#define _CRT_GUARDOVERFLOW
#define _CRT_DEPRECATE_TEXT(text) __declspec(deprecated(text))
#define _CRT_INSECURE_DEPRECATE(replacement)
#define _CRT_INSECURE_DEPRECATE_MEMORY(replacement)
#define _CRT_SECURE_CPP_NOTHROW throw()
#define _VCRUNTIME_DISABLED_WARNINGS
#define _VCRUNTIME_EXTRA_DISABLED_WARNINGS

// The language level, from the compiler's _MSVC_LANG.
#ifndef _HAS_CXX17
#  if _MSVC_LANG > 201402L
#    define _HAS_CXX17 1
#  else
#    define _HAS_CXX17 0
#  endif
#endif
#ifndef _HAS_CXX20
#  if _HAS_CXX17 && _MSVC_LANG > 201703L
#    define _HAS_CXX20 1
#  else
#    define _HAS_CXX20 0
#  endif
#endif
#ifndef _HAS_CXX23
#  if _HAS_CXX20 && _MSVC_LANG > 202002L
#    define _HAS_CXX23 1
#  else
#    define _HAS_CXX23 0
#  endif
#endif

// Visual C++ marks the standard library's construct_at [[msvc::constexpr]] so that it may be
// evaluated at compile time; clang needs no mark.
#ifndef _MSVC_CONSTEXPR
#  define _MSVC_CONSTEXPR
#endif

#ifndef _HAS_NODISCARD
#  define _HAS_NODISCARD _HAS_CXX17
#endif
#if _HAS_NODISCARD
#  define _NODISCARD [[nodiscard]]
#else
#  define _NODISCARD
#endif

// The standard library's vectorised algorithms live in the separately built part of Visual C++'s
// msvcprt.lib, which the stand-in does not build.
#ifndef _USE_STD_VECTOR_ALGORITHMS
#  define _USE_STD_VECTOR_ALGORITHMS 0
#endif

extern "C" {
_VCRTIMP __declspec(noreturn) void __cdecl __std_terminate();
}
