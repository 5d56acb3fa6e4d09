#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {
class GameSession;
}

// [game thread] Runs each time the hooked game function returns, outside the host's locks;
// receives the event's name. The host owns the callback from HookEventPost until it discards the
// plugin's hooks, which it does before the plugin object dies.
using EventCallback = std::function<void(std::string eventName)>;

// The running game as a plugin sees it. It shares ownership of the game session; the host hands
// it to the plugin as a shared owner (BakkesModPlugin::gameHandle).
class PLUGINSDK_API GameWrapper {
public:
    // [any thread] Made by the game session only (GameSession::makeGameWrapper).
    explicit GameWrapper(std::shared_ptr<pluginsdk::GameSession> session) noexcept;

    // [any thread] The host takes the callback over (see EventCallback). Hooks of one event run
    // in the order they were made.
    void HookEventPost(std::string eventName, EventCallback callback);
    // [any thread] True while the player is in an online match.
    bool IsInOnlineGame();

private:
    std::shared_ptr<pluginsdk::GameSession> session_;
};
