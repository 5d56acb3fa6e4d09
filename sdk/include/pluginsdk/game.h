#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {
class GameSession;
}

// Runs each time the hooked game function returns; receives the event's name.
using EventCallback = std::function<void(std::string eventName)>;

// The running game as a plugin sees it.
class PLUGINSDK_API GameWrapper {
public:
    explicit GameWrapper(std::shared_ptr<pluginsdk::GameSession> session) noexcept;

    void HookEventPost(std::string eventName, EventCallback callback);
    bool IsInOnlineGame();

private:
    std::shared_ptr<pluginsdk::GameSession> session_;
};
