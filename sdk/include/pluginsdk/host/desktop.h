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

    // Throws std::runtime_error when the window system cannot open the window.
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
// shows lookups to nobody; on Windows no observer is ever called. A lookup's title is never null
// (a null title is reported as the empty text).
struct WindowSystemObserver {
    // Runs inside FindWindowA, before it returns.
    std::function<void(const char* title, bool found)> lookup;
    std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)> message;
    std::function<void(HWND window)> foreground;
    // A SendMessageW or SetForegroundWindow ("SendMessageW", "SetForegroundWindow") on a window
    // that does not exist, a null one included; the call does nothing else.
    std::function<void(const char* call, HWND window)> refused = {};
};

namespace detail {
struct WindowSystemSubscriber;
}

// Keeps an observer subscribed to the window system while it lives. Several may live at once, and
// each is told of every call made while it lives, in the order they subscribed. The observer runs
// on the thread that made the call, outside the window system's lock; once the subscription has
// ended it is never called again. Safe to start and end from any thread, but not from inside its
// own observer.
class PLUGINSDK_API WindowSystemSubscription {
public:
    explicit WindowSystemSubscription(WindowSystemObserver observer);
    ~WindowSystemSubscription();  // waits for calls of the observer in progress on other threads
    WindowSystemSubscription(const WindowSystemSubscription&) = delete;
    WindowSystemSubscription& operator=(const WindowSystemSubscription&) = delete;

    // False where the window system cannot be observed (Windows): no observer is ever called.
    static bool observable();

private:
    std::unique_ptr<detail::WindowSystemSubscriber> subscriber_;
};

}  // namespace pluginsdk
