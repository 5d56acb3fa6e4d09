/*
 * Keeps the hooks and the online answer of a hosted game and runs the matching hooks when an event
 * is fired. GameWrapper forwards a plugin's calls to hook and askOnline, which pass the fault
 * injector first, then work on the shared state under its mutex, and call an observer only after
 * releasing it.
 */
#include "pluginsdk/host/game_session.h"

#include <mutex>
#include <utility>

#include "fault_injector_slot.h"
#include "pluginsdk/host/plugin_call.h"

namespace pluginsdk {

struct GameSession::State {
    struct Hook {
        std::string eventName;
        // Shared, so the copy that fire takes stays callable even if discardHooks empties the list
        // meanwhile.
        std::shared_ptr<EventCallback> callback;
        std::string module;  // of the plugin call that hooked it, which its errors name
    };

    mutable std::mutex mutex;
    std::vector<Hook> hooks;  // in order of hooking
    bool online = false;
    HookObserver hookObserver;
    OnlineObserver onlineObserver;
    FaultInjectorSlot faults;
};

GameSession::GameSession() : state_(std::make_unique<State>()) {}
GameSession::~GameSession() = default;

std::shared_ptr<GameSession> GameSession::create() {
    return std::shared_ptr<GameSession>(new GameSession());
}

std::shared_ptr<GameWrapper> GameSession::makeGameWrapper() {
    // shared_from_this needs a session already owned by a shared_ptr, as create arranges. The
    // wrapper then keeps the session alive.
    return std::make_shared<GameWrapper>(shared_from_this());
}

std::size_t GameSession::fire(const std::string& eventName) {
    return fire(eventName, eventName);
}

std::size_t GameSession::fire(const std::string& eventName, const std::string& argument) {
    // Matching hooks are copied so that no lock is held while they run. The mutex is not
    // recursive, so a callback that hooked another event or asked for the online state would
    // otherwise deadlock. A hook added by a callback first runs at the next fire.
    std::vector<State::Hook> due;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& hook : state_->hooks) {
            if (hook.eventName == eventName) due.push_back(hook);
        }
    }
    for (const State::Hook& hook : due) {
        PluginCallScope call("hook for " + eventName, hook.module);
        try {
            (*hook.callback)(argument);
        } catch (...) {
            call.rethrow();
        }
    }
    // Two hooks on the event give 2, even if they hold the same callback; an event without hooks
    // gives 0.
    return due.size();
}

void GameSession::setOnline(bool online) {
    std::lock_guard lock(state_->mutex);
    state_->online = online;
}

std::vector<std::string> GameSession::hookedEvents() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> names;
    names.reserve(state_->hooks.size());
    for (const auto& hook : state_->hooks) names.push_back(hook.eventName);
    return names;
}

void GameSession::discardHooks() {
    std::lock_guard lock(state_->mutex);
    state_->hooks.clear();
}

void GameSession::onHooked(HookObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->hookObserver = std::move(observer);
}

void GameSession::onOnlineAsked(OnlineObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->onlineObserver = std::move(observer);
}

void GameSession::useFaultPlan(std::shared_ptr<FaultInjector> plan) {
    state_->faults.use(std::move(plan));
}

void GameSession::enter(HostOperation operation) {
    state_->faults.enter(operation);
}

void GameSession::hook(std::string eventName, EventCallback callback) {
    // Comes before any change, so a planned fault leaves no hook behind and the observer hears
    // nothing.
    enter(HostOperation::HookEventPost);
    HookObserver observer;
    {
        std::lock_guard lock(state_->mutex);
        // Null outside a plugin call; the hook then carries an empty module name.
        const PluginCall* hooking = pluginCallUnderWay();
        state_->hooks.push_back({eventName, std::make_shared<EventCallback>(std::move(callback)),
                                 hooking ? hooking->module : std::string()});
        observer = state_->hookObserver;
    }
    // The list above received a copy of eventName, so the name is still intact here.
    if (observer) observer(eventName);
}

bool GameSession::askOnline() {
    enter(HostOperation::IsInOnlineGame);
    bool answer = false;
    OnlineObserver observer;
    {
        std::lock_guard lock(state_->mutex);
        answer = state_->online;
        observer = state_->onlineObserver;
    }
    // Gets the copy taken under the lock, so the observer and the caller see the same answer even
    // if setOnline runs in between.
    if (observer) observer(answer);
    return answer;
}

}  // namespace pluginsdk

GameWrapper::GameWrapper(std::shared_ptr<pluginsdk::GameSession> session) noexcept
    : session_(std::move(session)) {}

void GameWrapper::HookEventPost(std::string eventName, EventCallback callback) {
    session_->hook(std::move(eventName), std::move(callback));
}

bool GameWrapper::IsInOnlineGame() {
    return session_->askOnline();
}
