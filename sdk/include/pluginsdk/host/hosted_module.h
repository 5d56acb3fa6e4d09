#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/effects.h"
#include "pluginsdk/host/fault_plan.h"
#include "pluginsdk/host/page_host.h"
#include "pluginsdk/host/plugin_host.h"

namespace pluginsdk {

// Told of each effect as it happens, just after it is counted, on the thread where it happened.
// Any member may be left empty.
struct EffectListener {
    std::function<void(bool answer)> onlineAsked;
    std::function<void(const char* title, bool found)> lookup;
    std::function<void()> focusMessage;
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> otherMessage;
    std::function<void()> foregroundChange;
};

// One plugin module hosted the way the mod host does it: a PluginHost with its console and game
// session, the host's own window in front and, when asked, the game's window behind it, and a
// count of what the plugin did. Front ends drive the plugin through host() and read the count.
//
// Threads: takeEffects() and effects() may be called from any thread, and effects are counted on
// whatever thread the plugin acts from. The console and the game session are safe to use from
// several threads (PluginHost says which thread loads). Everything else belongs to one thread at a
// time, the host's game thread; on Windows that thread also delivers the windows' messages. The
// stand-in desktop runs a window's handler on the sending thread: close the game's window only
// while no other thread may be sending to it.
//
// Where the window system cannot be observed (Windows: observesWindowSystem() is false), lookups
// and foreground changes are not counted, and the game window's other messages include the window
// system's own. The rig holds the game session's online observer (GameSession::onOnlineAsked):
// a front end that sets another ends the count of online questions.
class HostedModule {
public:
    struct Options {
        std::string hostWindowTitle = "Plugin host";
        // Given the settings page of each plugin loaded, before its first frame; may be null.
        const PageHost* pageHost = nullptr;
        // Given to the console and the game session; may be null.
        std::shared_ptr<FaultPlan> faults;
        EffectListener listener;
    };

    explicit HostedModule(std::string modulePath);
    HostedModule(std::string modulePath, Options options);
    // Unloads the plugin, dropping any error it raises, then closes the windows.
    ~HostedModule();
    HostedModule(const HostedModule&) = delete;
    HostedModule& operator=(const HostedModule&) = delete;

    // PluginHost::load with the module, then its page to the settings window; errors pass on.
    void load();
    void unload();  // PluginHost::unload: the whole teardown, then the plugin's error passes on
    PluginHost& host() { return host_; }

    // Opens the game's window behind the host's own, which is then in front; an open one is
    // closed first, so that another title stands for a renamed window.
    void openGameWindow(const std::string& title = GameFacts::MainWindowTitle);
    void closeGameWindow();
    // As a player's click on it would; not counted as an effect.
    void bringHostWindowToFront();
    bool gameWindowInFront() const;
    bool hostWindowInFront() const;

    // What was counted since the last takeEffects(), with the count starting again from zero.
    // Each effect is counted in exactly one take, even while the plugin acts on another thread.
    Effects takeEffects();
    // What was counted since the last takeEffects(), left counting.
    Effects effects() const;

    static bool observesWindowSystem();

private:
    struct Counts {
        std::atomic<int> onlineAsked{0};
        std::atomic<int> lookups{0};
        std::atomic<int> focusMessages{0};
        std::atomic<int> otherMessages{0};
        std::atomic<int> foregroundChanges{0};
    };

    void gameWindowHandled(UINT message, WPARAM wParam, LPARAM lParam);
    void madeForeground(HWND window);

    std::string modulePath_;
    const PageHost* pageHost_;
    EffectListener listener_;
    Counts counts_;
    std::atomic<HWND> gameWindowHandle_{nullptr};  // read on the window system's calling threads
    PluginHost host_;
    TopLevelWindow hostWindow_;
    std::unique_ptr<TopLevelWindow> gameWindow_;
    WindowSystemSubscription subscription_;  // last, so that it ends first
};

}  // namespace pluginsdk
