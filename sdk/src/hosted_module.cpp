/*
 * Runs a plugin module against a hosted console, a game session and host windows, and counts what
 * reaches them. The game session, the window subscription and the game window's message handler
 * each report through a callback that raises a counter and then calls the matching listener, if
 * set. Callers read the counters with effects or empty them with takeEffects, while load, unload
 * and the game window are driven separately.
 */
#include "pluginsdk/host/hosted_module.h"

#include <utility>

namespace pluginsdk {

std::string Effects::describe() const {
    return "online asked " + std::to_string(onlineAsked) + ", lookups " + std::to_string(lookups) +
           ", focus messages " + std::to_string(focusMessages) + ", other messages " +
           std::to_string(otherMessages) + ", foreground changes " +
           std::to_string(foregroundChanges);
}

namespace {

// The plan is installed before the host receives the console, so calls made while a plugin loads
// are already subject to it.
std::shared_ptr<ConsoleVariables> consoleWith(std::shared_ptr<FaultPlan> faults) {
    auto console = ConsoleVariables::create();
    console->useFaultPlan(std::move(faults));
    return console;
}

std::shared_ptr<GameSession> gameWith(std::shared_ptr<FaultPlan> faults) {
    auto game = GameSession::create();
    game->useFaultPlan(std::move(faults));
    return game;
}

}  // namespace

HostedModule::HostedModule(std::string modulePath)
    : HostedModule(std::move(modulePath), Options{}) {}

// Console and game share the same fault plan, so one plan covers the operations of both. The
// callbacks set here capture `this`, so the object has to stay at its address for as long as they
// can be called.
HostedModule::HostedModule(std::string modulePath, Options options)
    : modulePath_(std::move(modulePath)),
      pageHost_(options.pageHost),
      listener_(std::move(options.listener)),
      host_(consoleWith(options.faults), gameWith(options.faults)),
      hostWindow_(options.hostWindowTitle, nullptr),
      subscription_({[this](const char* title, bool found) {
                         // The counter goes up before the listener runs, here and in the other
                         // callbacks, so a listener that calls effects() finds its own event
                         // included.
                         ++counts_.lookups;
                         if (listener_.lookup) listener_.lookup(title, found);
                     },
                     {},
                     [this](HWND window) { madeForeground(window); }}) {
    host_.game().onOnlineAsked([this](bool answer) {
        ++counts_.onlineAsked;
        if (listener_.onlineAsked) listener_.onlineAsked(answer);
    });
    hostWindow_.bringToFront();
}

HostedModule::~HostedModule() {
    // A destructor cannot pass on what the plugin raised; unload() first to hear it.
    try {
        host_.unload();
    } catch (...) {
    }
    // A game handle kept elsewhere may still ask; the answer no longer reaches this rig.
    host_.game().onOnlineAsked({});
}

void HostedModule::load() {
    host_.load(modulePath_);
    BakkesMod::Plugin::PluginSettingsWindow* page = host_.settingsWindow();
    // Skipped when the options named no page host or the plugin offers no settings window.
    if (pageHost_ && page) pageHost_->attach(*page);
}

void HostedModule::unload() {
    host_.unload();
}

void HostedModule::openGameWindow(const std::string& title) {
    // At most one game window exists at a time; opening a second one replaces the first.
    closeGameWindow();
    gameWindow_ =
        std::make_unique<TopLevelWindow>(title, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            gameWindowHandled(message, wParam, lParam);
        });
    // Stored only once the window exists, so foreground changes reported during its creation are
    // not counted. Messages are different: those that arrive during creation already go through
    // gameWindowHandled. Call takeEffects() after opening to start from zero.
    gameWindowHandle_ = gameWindow_->handle();
    hostWindow_.bringToFront();
}

void HostedModule::closeGameWindow() {
    gameWindowHandle_ = nullptr;
    gameWindow_.reset();
}

void HostedModule::bringHostWindowToFront() {
    hostWindow_.bringToFront();
}

// Testing gameWindow_ first means that, without a game window, the answer is false even when no
// window at all is in front.
bool HostedModule::gameWindowInFront() const {
    return gameWindow_ && foregroundWindow() == gameWindow_->handle();
}

bool HostedModule::hostWindowInFront() const {
    return foregroundWindow() == hostWindow_.handle();
}

// Each exchange reads and zeroes its counter in one step, so an event counted at the same moment
// lands in this result or the next and is not lost. The five counters are taken one after another,
// not as a single snapshot.
Effects HostedModule::takeEffects() {
    Effects taken;
    taken.onlineAsked = counts_.onlineAsked.exchange(0);
    taken.lookups = counts_.lookups.exchange(0);
    taken.focusMessages = counts_.focusMessages.exchange(0);
    taken.otherMessages = counts_.otherMessages.exchange(0);
    taken.foregroundChanges = counts_.foregroundChanges.exchange(0);
    return taken;
}

// Leaves the counters as they are, so the same events show up again in the next effects() or
// takeEffects().
Effects HostedModule::effects() const {
    Effects counted;
    counted.onlineAsked = counts_.onlineAsked.load();
    counted.lookups = counts_.lookups.load();
    counted.focusMessages = counts_.focusMessages.load();
    counted.otherMessages = counts_.otherMessages.load();
    counted.foregroundChanges = counts_.foregroundChanges.load();
    return counted;
}

bool HostedModule::observesWindowSystem() {
    return WindowSystemSubscription::observable();
}

void HostedModule::gameWindowHandled(UINT message, WPARAM wParam, LPARAM lParam) {
    // A plugin sends the message bare; the window system's own, when a window really gains the
    // focus, names the window that lost it.
    if (message == WM_SETFOCUS && wParam == 0 && lParam == 0) {
        ++counts_.focusMessages;
        if (listener_.focusMessage) listener_.focusMessage();
    } else {
        ++counts_.otherMessages;
        if (listener_.otherMessage) listener_.otherMessage(message, wParam, lParam);
    }
}

void HostedModule::madeForeground(HWND window) {
    // Other windows coming to the front, the host window among them, are not effects on the game
    // and stay uncounted.
    if (window != gameWindowHandle_.load()) return;
    ++counts_.foregroundChanges;
    if (listener_.foregroundChange) listener_.foregroundChange();
}

}  // namespace pluginsdk
