// Wine's winnt.h, whose own definition of _InterlockedCompareExchange128 would clash with the
// compiler's built-in function of that name: it is moved aside, and the built-in one is used.
#pragma once

#define _InterlockedCompareExchange128 __wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128
