// Wine's excpt.h, with the structured exception intrinsics named as Visual C++ names them.
#pragma once

#include_next <excpt.h>

#ifndef GetExceptionCode
#  define GetExceptionCode _exception_code
#  define GetExceptionInformation (struct _EXCEPTION_POINTERS*)_exception_info
#  define AbnormalTermination _abnormal_termination
#endif
