// Wine's corecrt.h with the runtime definitions the standard library expects beside it.
#pragma once

#include_next <corecrt.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP __declspec(noreturn) void __cdecl _invalid_parameter_noinfo_noreturn(void);

// The multibyte conversion state, an 8-byte structure in the Universal CRT (see wchar.h).
typedef struct _Mbstatet {
    unsigned long _Wchar;
    unsigned short _Byte;
    unsigned short _State;
} _Mbstatet;
#ifdef __cplusplus
}
#endif
#define _CRT_SECURE_INVALID_PARAMETER(expression) _invalid_parameter_noinfo_noreturn()

// The standard library's separately shipped parts: memory resources, special functions and the
// identifiers of some code conversion facets.
#define _CRT_SATELLITE_1 __declspec(dllimport)
#define _CRT_SATELLITE_2 __declspec(dllimport)
#define _CRT_SATELLITE_CODECVT_IDS __declspec(dllimport)
#define _CRT_SATELLITE_CODECVT_IDS_NOIMPORT
