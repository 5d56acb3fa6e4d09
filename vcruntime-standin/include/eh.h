// The Visual C++ runtime's eh.h: the terminate handler, with C linkage, as the runtime DLLs export
// it. Replaces Wine's header, which declares these with C++ linkage.
#pragma once

#include <vcruntime.h>

#ifndef __cplusplus
#  error "eh.h is for C++ only"
#endif

#pragma pack(push, _CRT_PACKING)

struct _EXCEPTION_POINTERS;

extern "C" {
typedef void(__cdecl* terminate_handler)();
typedef void(__cdecl* terminate_function)();
typedef void(__cdecl* unexpected_handler)();
typedef void(__cdecl* unexpected_function)();
typedef void(__cdecl* _se_translator_function)(unsigned int, struct _EXCEPTION_POINTERS*);

_ACRTIMP __declspec(noreturn) void __cdecl terminate() throw();
_ACRTIMP __declspec(noreturn) void __cdecl unexpected() noexcept(false);
_ACRTIMP terminate_handler __cdecl set_terminate(terminate_handler handler) throw();
_ACRTIMP terminate_handler __cdecl _get_terminate();
_ACRTIMP unexpected_handler __cdecl set_unexpected(unexpected_handler handler) throw();
_ACRTIMP unexpected_handler __cdecl _get_unexpected();
_ACRTIMP _se_translator_function __cdecl _set_se_translator(_se_translator_function translator);
}

#pragma pack(pop)
