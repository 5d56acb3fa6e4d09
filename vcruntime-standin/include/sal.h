// The source annotations that the standard library uses beyond those Wine's sal.h defines.
#pragma once

#include_next <sal.h>

#define _Analysis_assume_(expression)
#define _Check_return_opt_
#define _Field_z_
#define _Inout_bytecount_(size)
#define _Pre_satisfies_(condition)
