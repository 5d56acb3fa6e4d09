#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>

#include "pluginsdk/host/fault_injector.h"

namespace pluginsdk {

// [any thread] The operation's name as the plugin calls it, a constant text.
const char* operationName(HostOperation operation);

// What a failing host operation raises, on the plugin's thread, before the operation has any
// effect. Thrown by value from the host's code; it passes through the plugin to the host.
class HostFault : public std::runtime_error {
public:
    HostFault(HostOperation operation, std::size_t occurrence);  // [any thread]
    HostOperation operation() const { return operation_; }       // [any thread]
    std::size_t occurrence() const { return occurrence_; }  // [any thread] 1 for the first call

private:
    HostOperation operation_;
    std::size_t occurrence_;
};

// Counts the plugin's calls of each host operation and makes chosen ones fail, so that a host can
// prove what a plugin does when the host lets it down. Give the plan to ConsoleVariables and to
// GameSession (useFaultPlan), which share its ownership.
class FaultPlan : public FaultInjector {
public:
    // [any thread] The nth call (1-based, counted since the plan was made or last reset) of
    // `operation` throws HostFault; every other call goes through. One failing call per operation
    // at a time.
    void failCall(HostOperation operation, std::size_t nth);
    void reset();  // [any thread] forgets the failures and the counts
    std::size_t calls(HostOperation operation) const;  // [any thread]

    // [any thread] Counts the call and throws HostFault if it is due.
    void enter(HostOperation operation) override;

private:
    mutable std::mutex mutex_;
    std::array<std::size_t, HostOperationCount> calls_{};
    std::array<std::size_t, HostOperationCount> failing_{};  // 0: none
};

}  // namespace pluginsdk
