// Wine's stdio.h with the scanf forms that take an argument list, as the Universal CRT's header
// defines them over its common scanf functions.
#pragma once

#include_next <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP errno_t __cdecl _get_stream_buffer_pointers(FILE* stream, char*** base, char*** pointer,
                                                     int** count);

static inline int __cdecl vfscanf(FILE* file, const char* format, va_list arguments) {
    return __stdio_common_vfscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, file, format, NULL, arguments);
}
static inline int __cdecl vscanf(const char* format, va_list arguments) {
    return vfscanf(stdin, format, arguments);
}
static inline int __cdecl vsscanf(const char* buffer, const char* format, va_list arguments) {
    return __stdio_common_vsscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, buffer, (size_t)-1, format,
                                  NULL, arguments);
}
#ifdef __cplusplus
}
#endif
