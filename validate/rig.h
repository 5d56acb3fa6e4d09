#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/fault_plan.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/settings_host.h"

namespace validate {

// What the host and the window system saw, counted since the last take().
struct Effects {
    int onlineAsked = 0;
    int lookups = 0;
    int focusMessages = 0;  // WM_SETFOCUS with both parameters 0, handled by the game's window
    int otherMessages = 0;
    int foregroundChanges = 0;

    bool operator==(const Effects& other) const {
        return onlineAsked == other.onlineAsked && lookups == other.lookups &&
               focusMessages == other.focusMessages && otherMessages == other.otherMessages &&
               foregroundChanges == other.foregroundChanges;
    }
    std::string describe() const;
};

// A module hosted the way the mod host does it, with the host's own window in front and, when
// asked, the game's window behind it. The counters may be bumped from any thread.
class Rig {
public:
    // `settings` (optional) is the host's settings window; each load hands it to the page.
    Rig(std::string modulePath, pluginsdk::SettingsWindowHost* settings,
        std::shared_ptr<pluginsdk::FaultPlan> faults = nullptr);
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void load();
    void unload();

    pluginsdk::PluginHost& host() { return host_; }
    BakkesMod::Plugin::PluginSettingsWindow& page() { return *host_.settingsWindow(); }

    void openGameWindow(const std::string& title);
    void closeGameWindow();
    bool gameWindowInFront() const;
    void bringHostWindowToFront();

    Effects take();

private:
    std::string modulePath_;
    pluginsdk::SettingsWindowHost* settings_;
    pluginsdk::PluginHost host_;
    pluginsdk::TopLevelWindow hostWindow_{"Halvane validator", {}};
    std::unique_ptr<pluginsdk::TopLevelWindow> gameWindow_;
    std::atomic<int> onlineAsked_{0};
    std::atomic<int> lookups_{0};
    std::atomic<int> focusMessages_{0};
    std::atomic<int> otherMessages_{0};
    std::atomic<int> foregroundChanges_{0};
};

}  // namespace validate
