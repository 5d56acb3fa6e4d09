#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pluginsdk/api.h"
#include "pluginsdk/game.h"
#include "pluginsdk/host/fault_injector.h"

namespace pluginsdk {

// The host's side of the running game: the hooks plugins made, and whether the match is online.
// Safe to use from several threads; hooks run on the firing thread, outside the session's lock.
class PLUGINSDK_API GameSession : public std::enable_shared_from_this<GameSession> {
public:
    using HookObserver = std::function<void(const std::string& eventName)>;
    using OnlineObserver = std::function<void(bool answer)>;

    static std::shared_ptr<GameSession> create();

    // A new game handle for a plugin.
    std::shared_ptr<GameWrapper> makeGameWrapper();

    // Runs the callbacks hooked to `eventName`, in the order they were hooked, passing `argument`
    // (the event's name unless given). Returns how many ran.
    std::size_t fire(const std::string& eventName);
    std::size_t fire(const std::string& eventName, const std::string& argument);

    void setOnline(bool online);
    std::vector<std::string> hookedEvents() const;  // one entry per hook, in order of hooking
    // Forgets every hook; the host does this before the plugin object dies.
    void discardHooks();

    void onHooked(HookObserver observer);
    void onOnlineAsked(OnlineObserver observer);

    // From now on the plugin's calls of HookEventPost and IsInOnlineGame pass through the plan
    // first; null removes it.
    void useFaultPlan(std::shared_ptr<FaultInjector> plan);

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

private:
    friend class ::GameWrapper;
    struct State;

    GameSession();

    void hook(std::string eventName, EventCallback callback);
    bool askOnline();
    void enter(HostOperation operation);

    std::unique_ptr<State> state_;
};

}  // namespace pluginsdk
