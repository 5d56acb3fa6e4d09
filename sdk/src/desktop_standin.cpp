// The stand-in desktop for systems without the Windows user interface: top-level windows with a
// title and a message handler, one of them in front, and the three calls a plugin makes on them.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "pluginsdk/host/desktop.h"
#include "window_subscriptions.h"

// Owned by the TopLevelWindow that opened it. An HWND is its plain address, so look it up in
// Desktop::windows before following it.
struct StandInWindow {
    std::string title;
    // Shared so that SendMessageW can run the handler without the lock even if the window is
    // closed meanwhile.
    std::shared_ptr<pluginsdk::TopLevelWindow::MessageHandler> onMessage;
};

namespace {

struct Desktop {
    std::mutex mutex;
    std::vector<StandInWindow*> windows;  // in order of opening; looked up first to last
    HWND foreground = nullptr;

    // Call with the mutex held. Only compares addresses, so a null or closed window is simply not
    // found.
    bool exists(HWND window) const {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

// Process-wide, as a real window system is; never destroyed, so late calls stay safe.
Desktop& desktop() {
    static Desktop* instance = new Desktop();
    return *instance;
}

bool makeForeground(HWND window) {
    Desktop& d = desktop();
    {
        std::lock_guard lock(d.mutex);
        if (!d.exists(window)) return false;
        d.foreground = window;
    }
    // Told after the lock is released, so that whoever listens can call back into the desktop
    // without deadlock.
    pluginsdk::detail::tellForeground(window);
    return true;
}

}  // namespace

namespace pluginsdk {

// Opening a window doesn't bring it to the front.
TopLevelWindow::TopLevelWindow(const std::string& title, MessageHandler onMessage) {
    auto window = std::make_unique<StandInWindow>();
    window->title = title;
    window->onMessage = std::make_shared<MessageHandler>(std::move(onMessage));
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    handle_ = window.release();
    d.windows.push_back(handle_);
}

TopLevelWindow::~TopLevelWindow() {
    Desktop& d = desktop();
    {
        std::lock_guard lock(d.mutex);
        // Leaves the list before it is deleted, so no later lookup can return it. If it was in
        // front, no other window takes its place.
        d.windows.erase(std::remove(d.windows.begin(), d.windows.end(), handle_), d.windows.end());
        if (d.foreground == handle_) d.foreground = nullptr;
    }
    delete handle_;
}

void TopLevelWindow::bringToFront() {
    makeForeground(handle_);
}

HWND foregroundWindow() {
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.foreground;
}

bool WindowSystemSubscription::observable() {
    return true;
}

}  // namespace pluginsdk

extern "C" {

HWND FindWindowA(LPCSTR, LPCSTR windowName) {
    Desktop& d = desktop();
    HWND found = nullptr;
    {
        std::lock_guard lock(d.mutex);
        if (windowName) {
            // Of several windows with the same title, the one opened first is found. A null title
            // finds none and is reported as an empty one.
            for (StandInWindow* window : d.windows) {
                if (window->title == windowName) {
                    found = window;
                    break;
                }
            }
        }
    }
    pluginsdk::detail::tellLookup(windowName ? windowName : "", found != nullptr);
    return found;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& d = desktop();
    std::shared_ptr<pluginsdk::TopLevelWindow::MessageHandler> handler;
    {
        std::lock_guard lock(d.mutex);
        // Copies the owner under the lock and calls it afterwards, so a handler may itself find
        // windows or send messages.
        if (d.exists(window)) handler = window->onMessage;
    }
    if (!handler) {
        pluginsdk::detail::tellRefused("SendMessageW", window);
        return 0;
    }
    pluginsdk::detail::tellMessage(window, message, wParam, lParam);
    // A window opened with an empty handler still counts as reached; calling the empty function
    // would throw. The result is 0 whether or not the window exists.
    if (*handler) (*handler)(message, wParam, lParam);
    return 0;
}

BOOL SetForegroundWindow(HWND window) {
    if (makeForeground(window)) return 1;
    pluginsdk::detail::tellRefused("SetForegroundWindow", window);
    return 0;
}
}
