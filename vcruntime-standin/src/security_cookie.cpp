// Stack protection as Visual C++ gives it (/GS): the module's security cookie, which the compiler
// stores in each protected frame and compares on the way out, and the failure path. The loader
// seeds the cookie through the load-configuration directory below; an entry point calls
// __security_init_cookie first, which makes one only where no loader did.
#include <windows.h>

#include "startup.h"

namespace {

// The value a module carries until its cookie is seeded, as Visual C++ spells it, by which the
// loader and __security_init_cookie know an unseeded cookie.
constexpr UINT_PTR UnseededCookie = 0x00002B992DDFA232;
// A seeded cookie keeps its top 16 bits clear, as Windows' are.
constexpr UINT_PTR CookieBits = 0x0000FFFFFFFFFFFF;

}  // namespace

extern "C" {

UINT_PTR __security_cookie = UnseededCookie;
UINT_PTR __security_cookie_complement = ~UnseededCookie;

// The module's load-configuration directory; the linker points the image's entry at it. A short
// directory, ending after the fields this module uses, as older Visual C++ releases wrote it.
extern const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64),
    .SecurityCookie = reinterpret_cast<ULONGLONG>(&__security_cookie),
};

// Ends the process at once, with STATUS_STACK_BUFFER_OVERRUN: a frame's cookie was overwritten, so
// nothing on this stack can be trusted to unwind.
[[noreturn]] void __cdecl __report_gsfailure(UINT_PTR) {
    __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
}

void __cdecl __security_check_cookie(UINT_PTR cookie) {
    if (cookie != __security_cookie) __report_gsfailure(cookie);
}

// The cookie changes here, so this function keeps none in its own frame.
__attribute__((no_stack_protector)) void __cdecl __security_init_cookie() {
    if (__security_cookie != UnseededCookie) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    UINT_PTR cookie = (static_cast<UINT_PTR>(now.dwHighDateTime) << 32) ^ now.dwLowDateTime;
    cookie ^= static_cast<UINT_PTR>(GetCurrentProcessId()) << 32 ^ GetCurrentThreadId();
    cookie ^=
        static_cast<UINT_PTR>(counter.QuadPart) << 32 ^ static_cast<UINT_PTR>(counter.QuadPart);
    cookie ^= reinterpret_cast<UINT_PTR>(&cookie);
    cookie &= CookieBits;
    if (cookie == UnseededCookie) ++cookie;
    __security_cookie = cookie;
    __security_cookie_complement = ~cookie;
}
}

// The directory is found by its name alone; nothing refers to it.
#pragma comment(linker, "/include:_load_config_used")
