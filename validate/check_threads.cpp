// Page clicks on a render thread while events fire on the game thread. The render thread moves the
// mode between 1 and 2 and flips the join switch; the game-start switch stays on, so every
// game-start event must act exactly once, one way or the other, whatever the clicks did meanwhile.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

#include "check.h"
#include "pluginsdk/game_facts.h"

namespace validate {

namespace {

// The game thread goes on until the render thread has clicked at least once per this many rounds.
constexpr std::uint64_t RoundsPerClick = 100;

struct RenderThread {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> clicks{0};
    std::atomic<bool> failed{false};

    void run(pluginsdk::SettingsWindowHost& window, BakkesMod::Plugin::PluginSettingsWindow& page) {
        const char* labels[] = {expected_page::RadioLabels[expected_page::OnlySoundRadio],
                                PluginVariables[switchOf(plugin_shape::JoinMoment)].checkboxLabel,
                                expected_page::RadioLabels[expected_page::SetFocusRadio]};
        for (std::size_t i = 0; !stop.load(); ++i) {
            if (!window.click(page, labels[i % std::size(labels)])) failed = true;
            ++clicks;
        }
    }
};

}  // namespace

Outcome checkThreads(const Settings& settings) {
    pluginsdk::SettingsWindowHost window(expected_page::PageName, settings.modulePath);
    pluginsdk::HostedModule rig(settings.modulePath, hostOptions(&window));
    loadPlugin(rig, settings);
    rig.openGameWindow(GameFacts::MainWindowTitle);
    auto& console = rig.host().console();
    console.set(PluginVariables[ModeVariable].name, "1");
    for (std::size_t variable = 1; variable < VariableCount; ++variable) {
        console.set(PluginVariables[variable].name, "1");
    }
    rig.host().game().setOnline(true);
    window.frame(pageOf(rig));
    rig.takeEffects();

    RenderThread render;
    std::thread renderer([&] { render.run(window, pageOf(rig)); });
    while (render.clicks.load() == 0 && !render.failed.load()) std::this_thread::yield();

    std::string problem;
    std::uint64_t round = 0;
    const std::uint64_t clicksWanted = std::max<std::uint64_t>(settings.steps / RoundsPerClick, 1);
    for (; (round < settings.steps || render.clicks.load() < clicksWanted) && !render.failed.load();
         ++round) {
        rig.host().game().fire(eventName(plugin_shape::StartMoment));
        pluginsdk::Effects seen = rig.takeEffects();
        if (seen.lookups != 1 || seen.focusMessages + seen.foregroundChanges != 1 ||
            seen.otherMessages != 0 || seen.onlineAsked != 0) {
            problem = "game start gave " + seen.describe();
            break;
        }
        rig.host().game().fire(eventName(plugin_shape::JoinMoment));
        seen = rig.takeEffects();
        if (seen.lookups > 1 || seen.focusMessages + seen.foregroundChanges != seen.lookups ||
            seen.otherMessages != 0 || seen.onlineAsked != 0) {
            problem = "joining gave " + seen.describe();
            break;
        }
        reportProgress(settings, std::min(round + 1, settings.steps), settings.steps);
    }
    render.stop = true;
    renderer.join();
    if (render.failed) return Outcome::fail("the render thread could not find a widget to click");
    if (!problem.empty())
        return Outcome::fail("round " + std::to_string(round + 1) + ": " + problem);

    // Once both threads are done, the plugin acts on the values the host ended with.
    PluginModel model;
    const VariableValues values = valuesIn(console);
    for (std::size_t variable = 0; variable < VariableCount; ++variable)
        model.recordReportedChange(variable, *values[variable]);
    for (Moment moment = 0; moment < MomentCount; ++moment) {
        rig.bringHostWindowToFront();
        rig.takeEffects();
        rig.host().game().fire(eventName(moment));
        const pluginsdk::Effects seen = rig.takeEffects();
        const pluginsdk::Effects expected = model.react(moment, true, true);
        if (!(seen == expected)) {
            return Outcome::fail(std::string("after the threads, ") + eventName(moment) +
                                 ": expected " + expected.describe() + ", seen " + seen.describe());
        }
    }
    return Outcome::pass(std::to_string(round) + " rounds of events on the game thread against " +
                         std::to_string(render.clicks.load()) + " clicks on the render thread");
}

}  // namespace validate
