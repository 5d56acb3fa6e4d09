#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {

// The host operations a plugin calls that a fault plan can make fail.
enum class HostOperation : std::size_t {
    RegisterCvar,       // CVarManagerWrapper::registerCvar
    GetCvar,            // CVarManagerWrapper::getCvar
    AddOnValueChanged,  // CVarWrapper::addOnValueChanged
    SetValue,           // CVarWrapper::setValue
    HookEventPost,      // GameWrapper::HookEventPost
    IsInOnlineGame,     // GameWrapper::IsInOnlineGame
};
inline constexpr std::size_t HostOperationCount = 6;

PLUGINSDK_API const char* operationName(HostOperation operation);

// What a failing host operation raises. It is thrown before the operation has any effect.
class PLUGINSDK_API HostFault : public std::runtime_error {
public:
    HostFault(HostOperation operation, std::size_t occurrence);
    HostOperation operation() const { return operation_; }
    std::size_t occurrence() const { return occurrence_; }  // 1 for the first call of its kind

private:
    HostOperation operation_;
    std::size_t occurrence_;
};

// Counts the plugin's calls of each host operation and makes chosen ones fail, so that a host can
// prove what a plugin does when the host lets it down. Give the plan to ConsoleVariables and to
// GameSession; it is safe to use from several threads.
class PLUGINSDK_API FaultPlan {
public:
    // The nth call (1-based, counted since the plan was made or last reset) of `operation` throws
    // HostFault; every other call goes through. One failing call per operation at a time.
    void failCall(HostOperation operation, std::size_t nth);
    // Forgets the failures and the counts.
    void reset();
    std::size_t calls(HostOperation operation) const;

    // Called by the host at the start of each operation: counts it and throws if it is due.
    void enter(HostOperation operation);

private:
    mutable std::mutex mutex_;
    std::array<std::size_t, HostOperationCount> calls_{};
    std::array<std::size_t, HostOperationCount> failing_{};  // 0: none
};

// Where a host component keeps the plan it was given, if any. Safe to use from several threads.
class PLUGINSDK_API FaultPlanSlot {
public:
    void use(std::shared_ptr<FaultPlan> plan);
    // Counts the call in the plan and throws if it is due; does nothing without a plan.
    void enter(HostOperation operation) const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<FaultPlan> plan_;
};

}  // namespace pluginsdk
