/*
 * Hosts a plugin and counts what it does to the host and the window system. Observers set in the
 * constructor add to the counters while the plugin runs, and take hands the counts over and starts
 * them again from 0. A check therefore calls take after each step it wants to judge alone.
 */
#include "rig.h"

#include <utility>

namespace validate {

std::string Effects::describe() const {
    return "online asked " + std::to_string(onlineAsked) + ", lookups " + std::to_string(lookups) +
           ", focus messages " + std::to_string(focusMessages) + ", other messages " +
           std::to_string(otherMessages) + ", foreground changes " +
           std::to_string(foregroundChanges);
}

namespace {

// Console and game receive the same fault plan, so both draw on one shared state.
std::shared_ptr<pluginsdk::ConsoleVariables> consoleWith(
    std::shared_ptr<pluginsdk::FaultPlan> faults) {
    auto console = pluginsdk::ConsoleVariables::create();
    console->useFaultPlan(std::move(faults));
    return console;
}

std::shared_ptr<pluginsdk::GameSession> gameWith(std::shared_ptr<pluginsdk::FaultPlan> faults) {
    auto game = pluginsdk::GameSession::create();
    game->useFaultPlan(std::move(faults));
    return game;
}

}  // namespace

Rig::Rig(std::string modulePath, pluginsdk::SettingsWindowHost* settings,
         std::shared_ptr<pluginsdk::FaultPlan> faults)
    : modulePath_(std::move(modulePath)),
      settings_(settings),
      host_(consoleWith(faults), gameWith(faults)) {
    // The callbacks hold `this`, so they must be removed before the rig goes, which the destructor
    // does.
    pluginsdk::observeWindowSystem({[this](const std::string&, bool) { ++lookups_; },
                                    {},
                                    [this](HWND) { ++foregroundChanges_; }});
    host_.game().onOnlineAsked([this](bool) { ++onlineAsked_; });
    hostWindow_.bringToFront();
    // Throws away what bringing the host window to the front has counted.
    take();
}

Rig::~Rig() {
    // Unloads while the counters and observers still exist, since the plugin may act during
    // onUnload.
    host_.unload();
    pluginsdk::observeWindowSystem({});
}

void Rig::load() {
    host_.load(modulePath_);
    // The page comes from the loaded plugin, so this must follow the load; a load that throws
    // never gets here.
    if (settings_) settings_->attach(page());
}

void Rig::unload() {
    host_.unload();
}

void Rig::openGameWindow(const std::string& title) {
    // Closes the old window before the new one is made; the assignment alone would leave both open
    // for a moment.
    gameWindow_.reset();
    gameWindow_ = std::make_unique<pluginsdk::TopLevelWindow>(
        title, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            // Only WM_SETFOCUS with both parameters 0 is the expected focus message; the same
            // message with other values counts as another.
            if (message == WM_SETFOCUS && wParam == 0 && lParam == 0) {
                ++focusMessages_;
            } else {
                ++otherMessages_;
            }
        });
}

void Rig::closeGameWindow() {
    gameWindow_.reset();
}

bool Rig::gameWindowInFront() const {
    return gameWindow_ && pluginsdk::foregroundWindow() == gameWindow_->handle();
}

void Rig::bringHostWindowToFront() {
    hostWindow_.bringToFront();
    --foregroundChanges_;  // the host's own doing, not the plugin's
}

Effects Rig::take() {
    Effects seen;
    // Each exchange reads and clears in one step, so a count arriving in between falls to the next
    // take and is not lost.
    seen.onlineAsked = onlineAsked_.exchange(0);
    seen.lookups = lookups_.exchange(0);
    seen.focusMessages = focusMessages_.exchange(0);
    seen.otherMessages = otherMessages_.exchange(0);
    seen.foregroundChanges = foregroundChanges_.exchange(0);
    return seen;
}

}  // namespace validate
