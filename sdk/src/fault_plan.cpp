/*
 * Counts calls separately for each host operation and throws a HostFault from the call whose
 * number was planned. failCall stores that number and enter counts and compares; the counts and
 * the plans sit in two tables indexed by operation, under one mutex.
 */
#include "pluginsdk/host/fault_plan.h"

namespace pluginsdk {

namespace {

std::size_t indexOf(HostOperation operation) {
    return static_cast<std::size_t>(operation);
}

}  // namespace

const char* operationName(HostOperation operation) {
    switch (operation) {
    case HostOperation::RegisterCvar:
        return "registerCvar";
    case HostOperation::GetCvar:
        return "getCvar";
    case HostOperation::AddOnValueChanged:
        return "addOnValueChanged";
    case HostOperation::SetValue:
        return "setValue";
    case HostOperation::HookEventPost:
        return "HookEventPost";
    case HostOperation::IsInOnlineGame:
        return "IsInOnlineGame";
    }
    return "unknown operation";
}

HostFault::HostFault(HostOperation operation, std::size_t occurrence)
    : std::runtime_error(std::string("host fault: call ") + std::to_string(occurrence) + " of " +
                         operationName(operation)),
      operation_(operation),
      occurrence_(occurrence) {}

// The number counts from the last reset, not from this call: after two calls, nth = 3 fails the
// next one. Each operation holds one number, so a second failCall replaces the first.
void FaultPlan::failCall(HostOperation operation, std::size_t nth) {
    std::lock_guard lock(mutex_);
    failing_[indexOf(operation)] = nth;
}

void FaultPlan::reset() {
    std::lock_guard lock(mutex_);
    calls_ = {};
    failing_ = {};
}

std::size_t FaultPlan::calls(HostOperation operation) const {
    std::lock_guard lock(mutex_);
    return calls_[indexOf(operation)];
}

void FaultPlan::enter(HostOperation operation) {
    std::size_t occurrence = 0;
    {
        std::lock_guard lock(mutex_);
        // Counting comes before the comparison, so the first call is number 1 and a planned 0,
        // which reset leaves behind, means no fault.
        occurrence = ++calls_[indexOf(operation)];
        if (failing_[indexOf(operation)] != occurrence) return;
    }
    throw HostFault(operation, occurrence);
}

}  // namespace pluginsdk
