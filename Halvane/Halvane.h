#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "pluginsdk/plugin.h"
#include "pluginsdk/registration.h"

// What the plugin does to the game's window at each moment.
enum HalvaneMode : std::int32_t {
    ModeDisabled = 0,
    ModeOnlySound = 1,  // the focus-gained message, without bringing the window to the front
    ModeSetFocus = 2,   // the game's window becomes the foreground window
};

// Gives the game's window the focus, or just its sound, when a kickoff countdown begins online,
// when joining an online game starts, and when a game starts.
class Halvane final : public BakkesMod::Plugin::BakkesModPlugin,
                      public BakkesMod::Plugin::PluginSettingsWindow {
public:
    // Registers the four settings variables, each followed by its value-changed callback, then
    // hooks the three game events.
    void onLoad() override;

    void drawSettingsPage() override;
    std::string getDisplayName() override;
    void setGuiContext(std::uintptr_t context) override;

    void handleKickoffCountdown();
    void handleJoinStart();
    void handleTeamBeginPlay();
    // Acts on the game's window as the mode says; the mode is read here, not by the caller.
    void applyWindowAction();

    // Copies of the settings variables, written only by their value-changed callbacks. The host
    // may run those on its render thread while events arrive on its game thread, hence atomics;
    // no reader needs two fields to agree, so relaxed order is enough.
    std::atomic<bool> focusOnKickOff{false};
    std::atomic<bool> focusOnGameJoin{false};
    std::atomic<bool> focusOnGameStart{false};
    // A HalvaneMode, or whatever the host let through.
    std::atomic<std::int32_t> mode{ModeDisabled};

    // The host shares the object's layout: each mirror must be a plain bool or 32-bit integer.
    static_assert(std::atomic<bool>::is_always_lock_free &&
                  std::atomic<std::int32_t>::is_always_lock_free);
    static_assert(sizeof(std::atomic<bool>) == sizeof(bool) &&
                  sizeof(std::atomic<std::int32_t>) == sizeof(std::int32_t));
};

extern "C" {
// Creates the plugin object on the first call; see CreatePluginFunction.
PLUGIN_MODULE_API std::uintptr_t getPlugin();
// See DestroyPluginFunction.
PLUGIN_MODULE_API void deleteMe();
PLUGIN_MODULE_API extern const BakkesMod::Plugin::PluginRecord exports;
}
