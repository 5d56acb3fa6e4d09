#pragma once

#include "pluginsdk/host/desktop.h"

// How the stand-in desktop tells every live WindowSystemSubscription of a call. Call these outside
// the desktop's lock: observers may call the window system themselves.
namespace pluginsdk::detail {

void tellLookup(const char* title, bool found);
void tellMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void tellForeground(HWND window);
void tellRefused(const char* call, HWND window);

}  // namespace pluginsdk::detail
