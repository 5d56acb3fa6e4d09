#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>

#include "pluginsdk/host/fault_injector.h"

namespace pluginsdk {

const char* operationName(HostOperation operation);

// What a failing host operation raises. It is thrown before the operation has any effect.
class HostFault : public std::runtime_error {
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
class FaultPlan : public FaultInjector {
public:
    // The nth call (1-based, counted since the plan was made or last reset) of `operation` throws
    // HostFault; every other call goes through. One failing call per operation at a time.
    void failCall(HostOperation operation, std::size_t nth);
    // Forgets the failures and the counts.
    void reset();
    std::size_t calls(HostOperation operation) const;

    // Counts the call and throws if it is due.
    void enter(HostOperation operation) override;

private:
    mutable std::mutex mutex_;
    std::array<std::size_t, HostOperationCount> calls_{};
    std::array<std::size_t, HostOperationCount> failing_{};  // 0: none
};

}  // namespace pluginsdk
