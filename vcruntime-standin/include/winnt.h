// Wine's winnt.h, with WCHAR a wchar_t as Windows has it (Wine's would be a char16_t), and with
// Wine's own definition of _InterlockedCompareExchange128, which would clash with the compiler's
// built-in function of that name, moved aside so that the built-in one is used.
#pragma once

#ifndef WINE_UNICODE_NATIVE
#  define WINE_UNICODE_NATIVE
#endif

#define _InterlockedCompareExchange128 __wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128
