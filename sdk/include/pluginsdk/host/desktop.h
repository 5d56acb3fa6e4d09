#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"
#include "pluginsdk/window_system.h"

namespace pluginsdk {

// A top-level window the host creates. On Windows it is a real window with its own window
// procedure; elsewhere it lives on the SDK's stand-in desktop. Opening a window does not bring it
// to the front.
class PLUGINSDK_API TopLevelWindow {
public:
    using MessageHandler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    TopLevelWindow(const std::string& title, MessageHandler onMessage);
    ~TopLevelWindow();
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    HWND handle() const { return handle_; }
    // Makes this the foreground window, as a user's click on it would.
    void bringToFront();

private:
    HWND handle_ = nullptr;
};

// The window the window system has in front, or null.
PLUGINSDK_API HWND foregroundWindow();

// What the stand-in desktop lets the host see of the window-system calls. The real window system
// shows lookups to nobody; on Windows no observer is ever called.
struct WindowSystemObserver {
    // Runs inside FindWindowA, before it returns.
    std::function<void(const std::string& title, bool found)> lookup;
    std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)> message;
    std::function<void(HWND window)> foreground;
    // A SendMessageW or SetForegroundWindow ("SendMessageW", "SetForegroundWindow") on a window
    // that does not exist, a null one included; the call does nothing else.
    std::function<void(const char* call, HWND window)> refused = {};
};

// Replaces the observer; returns false where the window system cannot be observed.
PLUGINSDK_API bool observeWindowSystem(WindowSystemObserver observer);

}  // namespace pluginsdk
