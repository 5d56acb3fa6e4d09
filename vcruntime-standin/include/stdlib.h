// Wine's stdlib.h, with atexit and _onexit local to each module as in Visual C++ (Wine declares
// them imported from the runtime DLL, which would run a DLL's destructors only when the process
// ends), with _dupenv_s, which Wine's header lacks and CLI11 calls under Visual C++, and with the
// C++ overloads of abs that the Windows SDK's stdlib.h declares and the standard library's headers
// call.
#pragma once

#define atexit __wine_imported_atexit
#define _onexit __wine_imported_onexit
#include_next <stdlib.h>
#undef atexit
#undef _onexit

#include <errno.h>

#ifdef __cplusplus
extern "C" {
#endif
int __cdecl atexit(void(__cdecl* function)(void));
_onexit_t __cdecl _onexit(_onexit_t function);
_ACRTIMP __declspec(noreturn) void __cdecl quick_exit(int status);
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int flags, unsigned int mask);
_ACRTIMP int __cdecl _crt_at_quick_exit(void(__cdecl* function)(void));
_ACRTIMP errno_t __cdecl _dupenv_s(char** buffer, size_t* size, const char* name);
static inline int __cdecl at_quick_exit(void(__cdecl* function)(void)) {
    return _crt_at_quick_exit(function);
}
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C++" {
inline long __cdecl abs(long value) noexcept {
    return labs(value);
}
inline long long __cdecl abs(long long value) noexcept {
    return llabs(value);
}
}
#endif
