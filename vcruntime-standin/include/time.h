// Wine's time.h with the Universal CRT's timespec and timespec_get.
#pragma once

#include_next <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef TIME_UTC
#  define TIME_UTC 1
#endif

struct _timespec64 {
    __time64_t tv_sec;
    long tv_nsec;
};
struct timespec {
    time_t tv_sec;
    long tv_nsec;
};

_ACRTIMP int __cdecl _timespec64_get(struct _timespec64* time, int base);
_ACRTIMP errno_t __cdecl _gmtime64_s(struct tm* result, const __time64_t* time);

// The result comes first here, the reverse of the C standard's localtime_s. Returns zero on
// success, otherwise an error code.
static inline errno_t __cdecl localtime_s(struct tm* result, const time_t* time) {
    return _localtime64_s(result, time);
}
static inline errno_t __cdecl gmtime_s(struct tm* result, const time_t* time) {
    return _gmtime64_s(result, time);
}
static inline int __cdecl timespec_get(struct timespec* time, int base) {
    // The cast relies on time_t being 64 bits wide, so that both structures have the same layout.
    // Returns base, or 0 on failure.
    return _timespec64_get((struct _timespec64*)time, base);
}

#ifdef __cplusplus
}
#endif
