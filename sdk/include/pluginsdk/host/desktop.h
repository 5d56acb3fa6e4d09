#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"
#include "pluginsdk/window_system.h"

namespace pluginsdk {

// A top-level window the host creates. On Windows it is a real window with its own window
// procedure, and its messages arrive on the thread that opened it; elsewhere it lives on the SDK's
// stand-in desktop, and its handler runs on the sending thread. Opening a window does not bring it
// to the front. The object owns the window: the window closes when the object dies.
class PLUGINSDK_API TopLevelWindow {
public:
    using MessageHandler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    // [game thread] Throws std::runtime_error when the window system cannot open the window. The
    // window keeps the handler until it closes.
    TopLevelWindow(const std::string& title, MessageHandler onMessage);
    ~TopLevelWindow();  // [game thread] while no other thread may be sending to the window
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    HWND handle() const { return handle_; }  // [any thread]
    // [game thread] Makes this the foreground window, as a user's click on it would.
    void bringToFront();

private:
    HWND handle_ = nullptr;
};

// [any thread] The window the window system has in front, or null.
PLUGINSDK_API HWND foregroundWindow();

// What the stand-in desktop lets the host see of the window-system calls. The real window system
// shows lookups to nobody; on Windows no observer is ever called. A lookup's title is never null
// (a null title is reported as the empty text), and lives only for the call. Each member runs on
// the thread that made the call.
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

// Keeps an observer subscribed to the window system while it lives, and owns the observer. Several
// may live at once, and each is told of every call made while it lives, in the order they
// subscribed. The observer runs on the thread that made the call, outside the window system's
// lock; once the subscription has ended it is never called again.
class PLUGINSDK_API WindowSystemSubscription {
public:
    // [any thread]
    explicit WindowSystemSubscription(WindowSystemObserver observer);
    // [any thread] Not from inside its own observer: waits for calls of the observer in progress
    // on other threads.
    ~WindowSystemSubscription();
    WindowSystemSubscription(const WindowSystemSubscription&) = delete;
    WindowSystemSubscription& operator=(const WindowSystemSubscription&) = delete;

    // [any thread] False where the window system cannot be observed (Windows): no observer is
    // ever called.
    static bool observable();

private:
    std::unique_ptr<detail::WindowSystemSubscriber> subscriber_;
};

}  // namespace pluginsdk
