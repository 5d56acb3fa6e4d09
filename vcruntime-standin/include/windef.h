// Wine's windef.h, which defines `inline` as a macro for Microsoft compilers; in C++ that is the
// keyword itself, and the standard library refuses a macro of that name.
#pragma once

#include_next <windef.h>

#ifdef __cplusplus
#  undef inline
#endif
