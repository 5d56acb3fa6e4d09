#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "plugin_model.h"
#include "pluginsdk/host/console.h"
#include "pluginsdk/host/fault_plan.h"
#include "pluginsdk/host/hosted_module.h"
#include "pluginsdk/host/page_host.h"

namespace validate {

// The range of the host's integer variables, which bad and random input spans.
inline constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

inline constexpr std::uint64_t DefaultSteps = 100000;
inline constexpr std::uint64_t DefaultCycles = 10000;

struct Settings {
    std::string modulePath;
    std::uint64_t seed = 0;
    std::uint64_t steps = DefaultSteps;    // random steps, and rounds of the thread check
    std::uint64_t cycles = DefaultCycles;  // load and unload rounds
    // Told, as a long check goes, that it has done `done` of its `total` rounds or steps; may be
    // empty. Called for every round: the receiver decides how often to show it.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

inline void reportProgress(const Settings& settings, std::uint64_t done, std::uint64_t total) {
    if (settings.progress) settings.progress(done, total);
}

// A check's verdict; `detail` says what was seen, and for a failure, where.
struct Outcome {
    bool passed = true;
    std::string detail;

    static Outcome pass(std::string detail) { return {true, std::move(detail)}; }
    static Outcome fail(std::string detail) { return {false, std::move(detail)}; }
};

// The cycles check compares the most live allocations over its first and its last this many
// rounds, so it runs at least twice as many.
inline constexpr std::uint64_t CycleWindow = 1000;
inline constexpr std::uint64_t LeastCycles = 2 * CycleWindow;

Outcome checkCycles(const Settings& settings);
Outcome checkRandomSequence(const Settings& settings);
Outcome checkFaults(const Settings& settings);
Outcome checkThreads(const Settings& settings);
Outcome checkBadInput(const Settings& settings);

// How every check hosts the module: the host's own window titled for the validator,
// `pageHost` (may be null) given the page of each load, `faults` (may be null) given to the
// console and the game session.
pluginsdk::HostedModule::Options hostOptions(
    const pluginsdk::PageHost* pageHost, std::shared_ptr<pluginsdk::FaultPlan> faults = nullptr);
// rig.load(), with an error the plugin raises from onLoad passed on as one that names the call and
// the module, as rig.unload() names onUnload or destroyFn itself. The faults check, which looks at
// the host's own errors, calls the rig directly.
void loadPlugin(pluginsdk::HostedModule& rig, const Settings& settings);
// The loaded plugin's settings page.
BakkesMod::Plugin::PluginSettingsWindow& pageOf(pluginsdk::HostedModule& rig);

// The plugin's variables as the host holds them.
VariableValues valuesIn(const pluginsdk::ConsoleVariables& console);

}  // namespace validate
