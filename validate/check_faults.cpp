// Each host operation that onLoad calls fails once in turn: the error must reach the host, what was
// registered before it must stay, nothing may leak, and the host must still be able to unload.
#include <vector>

#include "check.h"
#include "live_allocations.h"

namespace validate {

namespace {

using pluginsdk::HostOperation;

struct FaultCase {
    HostOperation operation;
    std::size_t nth;
};

// onLoad's calls, by kind: one registration and one attachment per variable, one hook per event.
std::vector<FaultCase> onLoadCalls() {
    std::vector<FaultCase> cases;
    for (std::size_t n = 1; n <= VariableCount; ++n)
        cases.push_back({HostOperation::RegisterCvar, n});
    for (std::size_t n = 1; n <= VariableCount; ++n)
        cases.push_back({HostOperation::AddOnValueChanged, n});
    for (std::size_t n = 1; n <= MomentCount; ++n)
        cases.push_back({HostOperation::HookEventPost, n});
    return cases;
}

std::string label(const FaultCase& fault) {
    return std::string(pluginsdk::operationName(fault.operation)) + " #" +
           std::to_string(fault.nth);
}

// What the host holds once onLoad stopped at the failing call: variables registered in order,
// each followed by its callback, then the hooks in order.
struct Held {
    std::size_t variables;
    std::size_t callbacks;
    std::size_t hooks;
};

Held heldAfter(const FaultCase& fault) {
    switch (fault.operation) {
    case HostOperation::RegisterCvar:
        return {fault.nth - 1, fault.nth - 1, 0};
    case HostOperation::AddOnValueChanged:
        return {fault.nth, fault.nth - 1, 0};
    default:
        return {VariableCount, VariableCount, fault.nth - 1};
    }
}

// One load that fails at the chosen call; returns what went wrong, or an empty text.
std::string loadFailingAt(const Settings& settings, const FaultCase& fault) {
    auto plan = std::make_shared<pluginsdk::FaultPlan>();
    plan->failCall(fault.operation, fault.nth);
    pluginsdk::HostedModule rig(settings.modulePath, hostOptions(nullptr, plan));
    try {
        rig.load();
        return "onLoad went through";
    } catch (const pluginsdk::HostFault& error) {
        if (error.operation() != fault.operation || error.occurrence() != fault.nth) {
            return std::string("a different fault reached the host: ") + error.what();
        }
    }
    if (!rig.host().loaded()) return "the host lost the plugin";

    const Held expected = heldAfter(fault);
    const auto variables = rig.host().console().list();
    if (variables.size() != expected.variables) {
        return std::to_string(variables.size()) + " variables registered, expected " +
               std::to_string(expected.variables);
    }
    std::size_t callbacks = 0;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (variables[i].name != PluginVariables[i].name)
            return "variable " + variables[i].name + " out of order";
        if (variables[i].openHandles != 0)
            return "the plugin still holds a handle to " + variables[i].name;
        callbacks += variables[i].callbackCount;
    }
    if (callbacks != expected.callbacks) {
        return std::to_string(callbacks) + " callbacks attached, expected " +
               std::to_string(expected.callbacks);
    }
    const auto hooks = rig.host().game().hookedEvents();
    if (hooks.size() != expected.hooks) {
        return std::to_string(hooks.size()) + " hooks, expected " + std::to_string(expected.hooks);
    }
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i] != eventName(i)) return "hook " + hooks[i] + " out of order";
    }
    // What is hooked still runs safely on the half-loaded plugin.
    for (const auto& hook : hooks) rig.host().game().fire(hook);

    rig.unload();
    if (rig.host().loaded()) return "the host could not unload";
    if (!rig.host().game().hookedEvents().empty()) return "hooks outlived the unload";
    return {};
}

}  // namespace

Outcome checkFaults(const Settings& settings) {
    const auto cases = onLoadCalls();
    for (const FaultCase& fault : cases) {
        // The first run pays for what the process sets up once (the module's first opening);
        // the second must leave the live allocations where it found them.
        std::string problem = loadFailingAt(settings, fault);
        const std::int64_t before = liveAllocations();
        if (problem.empty()) problem = loadFailingAt(settings, fault);
        const std::int64_t after = liveAllocations();
        if (problem.empty() && after != before) {
            problem = std::to_string(after - before) + " allocations leaked";
        }
        if (!problem.empty()) return Outcome::fail(label(fault) + ": " + problem);
    }
    return Outcome::pass(std::to_string(cases.size()) +
                         " failing calls in onLoad: each reached the host, left the earlier steps "
                         "in place, leaked nothing and unloaded");
}

}  // namespace validate
