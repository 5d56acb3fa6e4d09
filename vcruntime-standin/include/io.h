// Wine's io.h, which makes `open` and `sopen` macros for _open and _sopen; Visual C++'s declares
// them as functions, and the macros would rename every member of that name (std::ifstream::open).
#pragma once

#include_next <io.h>

#undef open
#undef sopen
