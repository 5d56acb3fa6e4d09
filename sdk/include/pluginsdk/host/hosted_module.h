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
// Any member may be left empty; the rig owns its copy.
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
// The rig's game thread, which opens its windows, is also its load thread. Effects are counted on
// whatever thread the plugin acts from.
//
// Where the window system cannot be observed (Windows: observesWindowSystem() is false), lookups
// and foreground changes are not counted, and the game window's other messages include the window
// system's own. The rig holds the game session's online observer (GameSession::onOnlineAsked):
// a front end that sets another ends the count of online questions.
class HostedModule {
public:
    struct Options {
        std::string hostWindowTitle = "Plugin host";
        // Given the settings page of each plugin loaded, inside load() and so on the load thread,
        // before the page's first frame; may be null. Not owned: it must outlive the rig.
        const PageHost* pageHost = nullptr;
        // Given to the console and the game session, which share its ownership; may be null.
        std::shared_ptr<FaultPlan> faults;
        EffectListener listener;
    };

    explicit HostedModule(std::string modulePath);          // [game thread]
    HostedModule(std::string modulePath, Options options);  // [game thread]
    // [game thread] Unloads the plugin, dropping any error it raises, then closes the windows.
    ~HostedModule();
    HostedModule(const HostedModule&) = delete;
    HostedModule& operator=(const HostedModule&) = delete;

    // [load thread] PluginHost::load with the module, then its page to the page host; errors pass
    // on.
    void load();
    // [load thread] PluginHost::unload: the whole teardown, then the plugin's error passes on.
    void unload();
    // [any thread] The rig's own; the thread tags of PluginHost hold for it.
    PluginHost& host() { return host_; }

    // [game thread] Opens the game's window behind the host's own, which is then in front; an
    // open one is closed first, so that another title stands for a renamed window.
    void openGameWindow(const std::string& title = GameFacts::MainWindowTitle);
    // [game thread] While no other thread may be sending to the game's window: the stand-in
    // desktop runs a window's handler on the sending thread.
    void closeGameWindow();
    // [game thread] As a player's click on it would; not counted as an effect.
    void bringHostWindowToFront();
    bool gameWindowInFront() const;  // [game thread]
    bool hostWindowInFront() const;  // [game thread]

    // [any thread] What was counted since the last takeEffects(), with the count starting again
    // from zero. Each effect is counted in exactly one take, even while the plugin acts on another
    // thread.
    Effects takeEffects();
    // [any thread] What was counted since the last takeEffects(), left counting.
    Effects effects() const;

    static bool observesWindowSystem();  // [any thread]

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
