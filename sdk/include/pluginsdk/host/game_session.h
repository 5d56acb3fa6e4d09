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
// Hooks and observers run on the thread that fired or asked, outside the session's lock.
class PLUGINSDK_API GameSession : public std::enable_shared_from_this<GameSession> {
public:
    using HookObserver = std::function<void(const std::string& eventName)>;
    using OnlineObserver = std::function<void(bool answer)>;

    // [any thread] The session, owned by the shared owners the caller hands on.
    static std::shared_ptr<GameSession> create();

    // [any thread] A new game handle for a plugin; it shares ownership of the session.
    std::shared_ptr<GameWrapper> makeGameWrapper();

    // [game thread] Runs the callbacks hooked to `eventName`, in the order they were hooked,
    // passing `argument` (the event's name unless given). Returns how many ran.
    std::size_t fire(const std::string& eventName);
    std::size_t fire(const std::string& eventName, const std::string& argument);

    void setOnline(bool online);                    // [any thread]
    std::vector<std::string> hookedEvents() const;  // [any thread] one entry per hook, in order
    // [load thread] Forgets every hook; the host does this before the plugin object dies.
    void discardHooks();

    // [any thread] The session keeps the observer until another replaces it.
    void onHooked(HookObserver observer);
    void onOnlineAsked(OnlineObserver observer);

    // [any thread] From now on the plugin's calls of HookEventPost and IsInOnlineGame pass through
    // the injector first; the session shares its ownership; null removes it.
    void useFaultPlan(std::shared_ptr<FaultInjector> plan);

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();  // [any thread] where its last owner lets go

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
