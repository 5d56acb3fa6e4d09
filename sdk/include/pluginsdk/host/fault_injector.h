#pragma once

#include <cstddef>

namespace pluginsdk {

// The host operations a plugin calls that a fault injector can make fail.
enum class HostOperation : std::size_t {
    RegisterCvar,       // CVarManagerWrapper::registerCvar
    GetCvar,            // CVarManagerWrapper::getCvar
    AddOnValueChanged,  // CVarWrapper::addOnValueChanged
    SetValue,           // CVarWrapper::setValue
    HookEventPost,      // GameWrapper::HookEventPost
    IsInOnlineGame,     // GameWrapper::IsInOnlineGame
};
inline constexpr std::size_t HostOperationCount = 6;

// What the console and the game session ask at the start of each host operation a plugin calls,
// before the operation has any effect: what enter throws passes to the plugin as the operation's
// error. The SDK library only calls it; the reference host's FaultPlan is one.
class FaultInjector {
public:
    virtual ~FaultInjector() = default;  // [any thread]
    // [any thread] Called on the plugin's thread, outside the console's and the session's locks.
    virtual void enter(HostOperation operation) = 0;

protected:
    FaultInjector() = default;                                 // [any thread]
    FaultInjector(const FaultInjector&) = default;             // [any thread]
    FaultInjector& operator=(const FaultInjector&) = default;  // [any thread]
};

}  // namespace pluginsdk
