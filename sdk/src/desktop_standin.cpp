// The stand-in desktop for systems without the Windows user interface: top-level windows with a
// title and a message handler, one of them in front, and the three calls a plugin makes on them.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "pluginsdk/host/desktop.h"

struct StandInWindow {
    std::string title;
    std::shared_ptr<pluginsdk::TopLevelWindow::MessageHandler> onMessage;
};

namespace {

struct Desktop {
    std::mutex mutex;
    std::vector<StandInWindow*> windows;  // in order of opening; looked up first to last
    HWND foreground = nullptr;
    pluginsdk::WindowSystemObserver observer;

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
    std::function<void(HWND)> observe;
    {
        std::lock_guard lock(d.mutex);
        if (!d.exists(window)) return false;
        d.foreground = window;
        observe = d.observer.foreground;
    }
    if (observe) observe(window);
    return true;
}

}  // namespace

namespace pluginsdk {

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

bool observeWindowSystem(WindowSystemObserver observer) {
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.observer = std::move(observer);
    return true;
}

}  // namespace pluginsdk

extern "C" {

HWND FindWindowA(LPCSTR, LPCSTR windowName) {
    Desktop& d = desktop();
    HWND found = nullptr;
    std::function<void(const std::string&, bool)> observe;
    {
        std::lock_guard lock(d.mutex);
        if (windowName) {
            for (StandInWindow* window : d.windows) {
                if (window->title == windowName) {
                    found = window;
                    break;
                }
            }
        }
        observe = d.observer.lookup;
    }
    if (observe) observe(windowName ? windowName : "", found != nullptr);
    return found;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& d = desktop();
    std::shared_ptr<pluginsdk::TopLevelWindow::MessageHandler> handler;
    std::function<void(HWND, UINT, WPARAM, LPARAM)> observe;
    {
        std::unique_lock lock(d.mutex);
        if (!d.exists(window)) {
            auto refused = d.observer.refused;
            lock.unlock();
            if (refused) refused("SendMessageW", window);
            return 0;
        }
        handler = window->onMessage;
        observe = d.observer.message;
    }
    if (observe) observe(window, message, wParam, lParam);
    if (*handler) (*handler)(message, wParam, lParam);
    return 0;
}

BOOL SetForegroundWindow(HWND window) {
    if (makeForeground(window)) return 1;
    Desktop& d = desktop();
    std::function<void(const char*, HWND)> refused;
    {
        std::lock_guard lock(d.mutex);
        refused = d.observer.refused;
    }
    if (refused) refused("SetForegroundWindow", window);
    return 0;
}
}
