// Host windows on the real Windows user interface: each has a window procedure of its own that
// hands every message to the host's handler.
#include "pluginsdk/host/desktop.h"

#include <stdexcept>
#include <string>

namespace {

constexpr char WindowClassName[] = "PluginSdkHostWindow";

using Handler = pluginsdk::TopLevelWindow::MessageHandler;

LRESULT CALLBACK hostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (handler && *handler) (*handler)(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registered once for the process; never unregistered, since windows may outlive any one owner.
void registerWindowClass() {
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &hostWindowProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = WindowClassName;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

namespace pluginsdk {

TopLevelWindow::TopLevelWindow(const std::string& title, MessageHandler onMessage) {
    registerWindowClass();
    // The handler lives as long as the window; the window procedure finds it in the user data.
    auto* handler = new Handler(std::move(onMessage));
    handle_ = CreateWindowExA(0, WindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 320,
                              200, nullptr, nullptr, GetModuleHandleA(nullptr), handler);
    if (!handle_) {
        const DWORD error = GetLastError();
        delete handler;
        // A window that silently failed to open would read as a plugin that did nothing.
        throw std::runtime_error("cannot open the window \"" + title + "\": error " +
                                 std::to_string(error));
    }
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
}

TopLevelWindow::~TopLevelWindow() {
    if (!handle_) return;
    auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtrA(handle_, GWLP_USERDATA));
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
    delete handler;
}

void TopLevelWindow::bringToFront() {
    if (handle_) SetForegroundWindow(handle_);
}

HWND foregroundWindow() {
    return GetForegroundWindow();
}

bool WindowSystemSubscription::observable() {
    return false;
}

}  // namespace pluginsdk
