#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {
class GameSession;
}

// Runs each time the hooked game function returns, on the game thread, outside the host's locks;
// receives the event's name. The host keeps it until it discards the plugin's hooks.
using EventCallback = std::function<void(std::string eventName)>;

// The running game as a plugin sees it.
class PLUGINSDK_API GameWrapper {
public:
    explicit GameWrapper(std::shared_ptr<pluginsdk::GameSession> session) noexcept;

    // Game thread, from onLoad on. Hooks of one event run in the order they were made.
    void HookEventPost(std::string eventName, EventCallback callback);
    // True while the player is in an online match.
    bool IsInOnlineGame();

private:
    std::shared_ptr<pluginsdk::GameSession> session_;
};
