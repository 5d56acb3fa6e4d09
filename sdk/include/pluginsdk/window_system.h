#pragma once

// The three window-system calls a plugin may make. On Windows they are the real user32 functions;
// elsewhere the SDK library provides a stand-in desktop with the same names and effects (see
// pluginsdk/host/desktop.h for the host's side of it).
#if defined(_WIN32)
#  include <windows.h>
#else
#  include <cstdint>

#  include "pluginsdk/api.h"

struct StandInWindow;
using HWND = StandInWindow*;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using LPCSTR = const char*;

inline constexpr UINT WM_SETFOCUS = 0x0007;

extern "C" {
// [any thread] The top-level window whose title equals `windowName` exactly (the class is not
// matched), or null. The handle names the window and owns nothing.
PLUGINSDK_API HWND FindWindowA(LPCSTR className, LPCSTR windowName);
// [any thread] Delivers the message to the window's handler and returns once it has been handled.
// The stand-in runs the handler on the calling thread; Windows runs it on the window's own.
PLUGINSDK_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// [any thread] Makes the window the foreground window; false for a window that does not exist.
PLUGINSDK_API BOOL SetForegroundWindow(HWND window);
}
#endif
