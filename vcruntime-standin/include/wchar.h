// Wine's wchar.h with the Universal CRT's conversion state (an 8-byte structure, where Wine's
// header has an int) and the wide functions the standard library names.
#pragma once

#include <corecrt.h>

// Wine's declarations see its own int under another name; the conversion functions only ever
// receive a pointer, and the state's first four bytes are where Wine keeps it.
#define mbstate_t __wine_mbstate_t
#include_next <wchar.h>
#undef mbstate_t

#ifdef __cplusplus
extern "C" {
#endif

typedef _Mbstatet mbstate_t;

_ACRTIMP long double __cdecl wcstold(const wchar_t*, wchar_t**);

static inline int __cdecl mbsinit(const mbstate_t* state) {
    return !state || (state->_Wchar == 0 && state->_Byte == 0 && state->_State == 0);
}
// Streams here have no orientation of their own.
static inline int __cdecl fwide(FILE* stream, int mode) {
    (void)stream;
    return mode;
}
static inline int __cdecl vfwscanf(FILE* file, const wchar_t* format, va_list arguments) {
    return __stdio_common_vfwscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, file, format, NULL,
                                   arguments);
}
static inline int __cdecl vwscanf(const wchar_t* format, va_list arguments) {
    return vfwscanf(stdin, format, arguments);
}
static inline int __cdecl vswscanf(const wchar_t* buffer, const wchar_t* format,
                                   va_list arguments) {
    return __stdio_common_vswscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, buffer, (size_t)-1, format,
                                   NULL, arguments);
}

#ifdef __cplusplus
}

extern "C++" {
inline size_t mbrlen(const char* text, size_t size, mbstate_t* state) {
    return mbrlen(text, size, reinterpret_cast<__wine_mbstate_t*>(state));
}
inline size_t mbrtowc(wchar_t* out, const char* text, size_t size, mbstate_t* state) {
    return mbrtowc(out, text, size, reinterpret_cast<__wine_mbstate_t*>(state));
}
inline size_t mbsrtowcs(wchar_t* out, const char** text, size_t size, mbstate_t* state) {
    return mbsrtowcs(out, text, size, reinterpret_cast<__wine_mbstate_t*>(state));
}
inline size_t wcrtomb(char* out, wchar_t character, mbstate_t* state) {
    return wcrtomb(out, character, reinterpret_cast<__wine_mbstate_t*>(state));
}
inline size_t wcsrtombs(char* out, const wchar_t** text, size_t size, mbstate_t* state) {
    return wcsrtombs(out, text, size, reinterpret_cast<__wine_mbstate_t*>(state));
}
}
#endif
