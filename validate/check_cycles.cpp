// Load and unload, over and over, as a player toggling the plugin would: the host's live
// allocations must not grow between the first and the last thousand rounds.
#include <algorithm>
#include <array>

#include "check.h"
#include "live_allocations.h"
#include "pluginsdk/game_facts.h"

namespace validate {

Outcome checkCycles(const Settings& settings) {
    const std::uint64_t cycles = settings.cycles;
    if (cycles < LeastCycles) {
        return Outcome::fail(std::to_string(cycles) + " rounds are too few to compare " +
                             std::to_string(CycleWindow) + " at either end");
    }
    pluginsdk::SettingsWindowHost settingsWindow(expected_page::PageName, settings.modulePath);
    pluginsdk::HostedModule rig(settings.modulePath, hostOptions(&settingsWindow));
    rig.openGameWindow(GameFacts::MainWindowTitle);
    rig.host().game().setOnline(true);

    // The figures of the first rounds, then of the latest ones, overwritten in turn: the check
    // keeps no more than these, however many rounds it runs.
    std::int64_t first = 0;
    std::array<std::int64_t, CycleWindow> latest{};
    for (std::uint64_t round = 0; round < cycles; ++round) {
        loadPlugin(rig, settings);
        // The variables outlive each load; switch everything on through the console, so the
        // plugin hears of it, then let every event act.
        rig.host().console().set(PluginVariables[ModeVariable].name, round % 2 ? "1" : "2");
        for (std::size_t variable = 1; variable < VariableCount; ++variable) {
            rig.host().console().set(PluginVariables[variable].name, "1");
        }
        rig.takeEffects();
        for (Moment moment = 0; moment < MomentCount; ++moment)
            rig.host().game().fire(eventName(moment));
        const pluginsdk::Effects seen = rig.takeEffects();
        if (seen.lookups != MomentCount ||
            seen.focusMessages + seen.foregroundChanges != MomentCount) {
            return Outcome::fail("round " + std::to_string(round + 1) + ": " +
                                 std::to_string(MomentCount) + " events gave " + seen.describe());
        }
        settingsWindow.frame(pageOf(rig));
        const auto frame = settingsWindow.frame(pageOf(rig));
        if (frame.widgets.size() != expected_page::widgets(valuesIn(rig.host().console())).size()) {
            return Outcome::fail("round " + std::to_string(round + 1) + ": the page showed " +
                                 pluginsdk::describe(frame.widgets));
        }
        rig.unload();
        const std::int64_t live = liveAllocations();
        if (round < CycleWindow) first = std::max(first, live);
        latest[round % CycleWindow] = live;
        reportProgress(settings, round + 1, cycles);
    }

    const std::int64_t last = *std::max_element(latest.begin(), latest.end());
    const std::string figures = std::to_string(cycles) +
                                " rounds; most live allocations in the first " +
                                std::to_string(CycleWindow) + " rounds " + std::to_string(first) +
                                ", in the last " + std::to_string(last);
    if (last > first) return Outcome::fail(figures);
    return Outcome::pass(figures);
}

}  // namespace validate
