// A seeded random sequence of what a host and a player do, checked step by step against the model.
#include <random>
#include <vector>

#include "check.h"
#include "pluginsdk/game_facts.h"

namespace validate {

namespace {

// changeWindow draws a number from 0 to 2 and casts it to this type, so the values must stay
// contiguous from zero. The model is told only whether the state is Present, which makes Renamed
// count the same as Absent.
enum class GameWindow { Absent, Present, Renamed };

// Keeps the hosted plugin, the model and a record of the host's state in step with each other.
// Each action changes the real host and makes the matching change here, and step() then compares
// the two sides.
class Sequence {
public:
    explicit Sequence(const Settings& settings)
        : settings_(settings),
          window_(expected_page::PageName, settings.modulePath),
          rig_(settings.modulePath, hostOptions(&window_)),
          random_(settings.seed) {
        // Every sequence starts with the plugin loaded, so all variables have a value before the
        // first step.
        load();
    }

    // Runs one step; returns what went wrong, or an empty text.
    std::string step();

    // What a host or a player does in one step. Each says what it did in what_ where its row's
    // name is not enough, and returns what went wrong, or an empty text.
    std::string typeWithinBounds() {
        auto& console = rig_.host().console();
        const std::size_t variable = anyVariable();
        const auto value = static_cast<std::int32_t>(between(0, PluginVariables[variable].max));
        what_ = "console " + name(variable) + " " + std::to_string(value);
        if (!values_[variable])
            return expectUnknown(console.set(name(variable), std::to_string(value)));
        console.set(name(variable), std::to_string(value));
        stored(variable, value);
        return {};
    }

    // Draws evenly between the two sides, above the maximum or below zero; for a maximum of 1 that
    // is 2 to Int32Max, or Int32Min to -1.
    std::string typePastBounds() {
        auto& console = rig_.host().console();
        const std::size_t variable = anyVariable();
        const std::int64_t value = between(0, 1)
                                       ? between(PluginVariables[variable].max + 1, Int32Max)
                                       : between(Int32Min, -1);
        what_ = "console " + name(variable) + " " + std::to_string(value);
        if (!values_[variable])
            return expectUnknown(console.set(name(variable), std::to_string(value)));
        console.set(name(variable), std::to_string(value));
        // The record takes the value that keptWithinBounds gives, not the one typed, so step()
        // fails if the host stored anything else.
        stored(variable, keptWithinBounds(variable, value));
        return {};
    }

    std::string typeNonsense() {
        const std::size_t variable = anyVariable();
        what_ = "console " + name(variable) + " nonsense";
        // Nothing is recorded on this path, so the comparison at the end of step() also catches a
        // refused text that changed the variable.
        const auto result = rig_.host().console().set(name(variable), "on");
        if (!values_[variable]) return expectUnknown(result);
        return result == pluginsdk::SetResult::NotANumber ? ""
                                                          : "a text that is no number was taken";
    }

    std::string storeUnbounded() {
        const std::size_t variable = anyVariable();
        const auto value = static_cast<std::int32_t>(between(Int32Min, Int32Max));
        what_ = "unbounded " + name(variable) + " " + std::to_string(value);
        const auto result =
            rig_.host().console().storeUnbounded(name(variable), std::to_string(value));
        if (!values_[variable]) return expectUnknown(result);
        // The value is recorded exactly as drawn, so values_ can hold numbers outside a variable's
        // bounds from here on, and later actions must cope with them.
        stored(variable, value);
        return {};
    }

    std::string clickRadio() {
        if (!loaded_) return drawNothing();
        const auto choice = static_cast<std::size_t>(anyMode());
        what_ = std::string("click '") + expected_page::RadioLabels[choice] + "'";
        if (!window_.click(pageOf(rig_), expected_page::RadioLabels[choice]))
            return "the page shows no such button";
        // A button's index in RadioLabels is also the mode it selects, so the choice is recorded
        // directly.
        stored(ModeVariable, static_cast<std::int32_t>(choice));
        return {};
    }

    std::string clickCheckbox() {
        if (!loaded_) return drawNothing();
        const std::size_t variable = anySwitch();
        what_ = std::string("click '") + PluginVariables[variable].checkboxLabel + "'";
        if (!window_.click(pageOf(rig_), PluginVariables[variable].checkboxLabel)) {
            return "the page shows no such box";
        }
        // Any value other than zero counts as ticked, since an unbounded store may have left one:
        // 7 becomes 0 on a click, and 0 becomes 1.
        stored(variable, *values_[variable] != 0 ? 0 : 1);
        return {};
    }

    std::string drawPage() {
        if (!loaded_) return drawNothing();
        // A tooltip cuts the host's record of the frame short, so the mouse goes elsewhere.
        window_.moveMouseAway();
        const auto frame = window_.frame(pageOf(rig_));
        const auto expected = expected_page::widgets(values_);
        if (frame.widgets != expected) {
            return "expected " + pluginsdk::describe(expected) + ", seen " +
                   pluginsdk::describe(frame.widgets);
        }
        return {};
    }

    std::string fireEvent() {
        const Moment moment = anyEvent();
        const std::string text = eventText(moment);
        what_ = std::string("fire ") + eventName(moment) + " with a text of " +
                std::to_string(text.size()) + " bytes";
        // The prediction must use the state from before the event. While the plugin is unloaded,
        // expected_ stays empty as step() left it, so any effect at all is a failure. The text is
        // not given to the model, because it must make no difference to the effects.
        if (loaded_) expected_ = model_.react(moment, online_, gameWindow_ == GameWindow::Present);
        rig_.host().game().fire(eventName(moment), text);
        return {};
    }

    std::string setOnline() {
        // This has no effect of its own to expect; the flag matters when a later fireEvent passes
        // it to the model.
        online_ = between(0, 1) == 1;
        what_ = online_ ? "go online" : "go offline";
        rig_.host().game().setOnline(online_);
        return {};
    }

    std::string changeWindow() {
        gameWindow_ = static_cast<GameWindow>(between(0, 2));
        const std::string title = GameFacts::MainWindowTitle;
        switch (gameWindow_) {
        case GameWindow::Absent:
            what_ = "close the game's window";
            rig_.closeGameWindow();
            break;
        case GameWindow::Present:
            what_ = "open the game's window";
            rig_.openGameWindow(title);
            break;
        case GameWindow::Renamed:
            what_ = "rename the game's window";
            // Both titles miss the real one by a single character, a space added or the last
            // character dropped, so a plugin that matches titles loosely is caught at a later
            // event.
            rig_.openGameWindow(between(0, 1) ? title + " " : title.substr(0, title.size() - 1));
            break;
        }
        return {};
    }

    std::string hostWindowToFront() {
        rig_.bringHostWindowToFront();
        return {};
    }

    std::string reload() {
        if (loaded_) unload();
        load();
        return {};
    }

    std::string toggleLoaded() {
        // The text is chosen before unload() or load() flips loaded_.
        what_ = loaded_ ? "unload" : "load";
        if (loaded_) {
            unload();
        } else {
            load();
        }
        return {};
    }

private:
    void load() {
        loadPlugin(rig_, settings_);
        loaded_ = true;
        // Only the model starts afresh; values_ is left alone, because the host's variables
        // outlive the plugin.
        model_.resetToFreshPlugin();
        // A first load registers each variable with its default; later loads find them as they are.
        for (auto& value : values_) {
            if (!value) value = 0;
        }
    }

    void unload() {
        rig_.unload();
        loaded_ = false;
    }

    // A value the host stored; a loaded plugin hears of it.
    void stored(std::size_t variable, std::int32_t value) {
        // Changes made while unloaded reach only this record. The model is not told of them,
        // neither now nor at the next load.
        values_[variable] = value;
        if (loaded_) model_.recordReportedChange(variable, value);
    }

    std::string expectUnknown(pluginsdk::SetResult result) {
        return result == pluginsdk::SetResult::UnknownVariable
                   ? ""
                   : "a variable nobody registered took a value";
    }

    // Used by the page actions while no plugin is loaded. It returns no problem, so the step still
    // checks that nothing happened and that the variables are unchanged.
    std::string drawNothing() {
        what_ = "no page while unloaded";
        return {};
    }

    // Picks one of four kinds with equal chance: empty, the event's own name, the name of a
    // randomly drawn event, or 0 to 64 random bytes, which may include zero bytes.
    std::string eventText(Moment moment) {
        switch (between(0, 3)) {
        case 0:
            return {};
        case 1:
            return eventName(moment);
        case 2:
            return eventName(anyEvent());
        default: {
            std::string bytes(static_cast<std::size_t>(between(0, 64)), '\0');
            for (char& byte : bytes) byte = static_cast<char>(between(-128, 127));
            return bytes;
        }
        }
    }

    std::size_t anyVariable() { return static_cast<std::size_t>(between(0, VariableCount - 1)); }
    Moment anyEvent() { return static_cast<Moment>(between(0, MomentCount - 1)); }
    std::size_t anySwitch() { return switchOf(anyEvent()); }
    std::int64_t anyMode() { return between(0, PluginVariables[ModeVariable].max); }
    std::string name(std::size_t variable) const { return PluginVariables[variable].name; }
    // Both ends are included, and 64 bits leave room for bounds such as a maximum plus one. All
    // draws share random_, so adding, removing or reordering one changes everything a given seed
    // does afterwards.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }

    const Settings& settings_;
    pluginsdk::SettingsWindowHost window_;
    pluginsdk::HostedModule rig_;
    std::mt19937_64 random_;
    PluginModel model_;
    // Indexed by variable; an entry is empty until a load has registered it.
    VariableValues values_{};
    bool loaded_ = false;
    bool online_ = false;
    GameWindow gameWindow_ = GameWindow::Absent;
    pluginsdk::Effects expected_;
    std::string what_;
};

// The actions of a step, each with how often it comes up.
struct ActionRow {
    const char* action;  // what the step did, unless the member says more
    // Relative, not a percentage: the weights add up to 98, so firing an event comes up in 36 of
    // 98 steps, about 37%.
    double weight;
    std::string (Sequence::*member)();
};
constexpr ActionRow Actions[] = {
    {"type a value within the bounds", 14, &Sequence::typeWithinBounds},
    {"type a value past the bounds", 5, &Sequence::typePastBounds},
    {"type a text that is no number", 1, &Sequence::typeNonsense},
    {"store a value unbounded", 5, &Sequence::storeUnbounded},
    {"click a radio button", 8, &Sequence::clickRadio},
    {"click a check box", 8, &Sequence::clickCheckbox},
    {"draw the page", 4, &Sequence::drawPage},
    {"fire an event", 36, &Sequence::fireEvent},
    {"go online or offline", 6, &Sequence::setOnline},
    {"change the game's window", 6, &Sequence::changeWindow},
    {"host window to front", 3, &Sequence::hostWindowToFront},
    {"reload", 1, &Sequence::reload},
    {"load or unload", 1, &Sequence::toggleLoaded},
};

std::string Sequence::step() {
    // Must come before the action: most actions expect no effects and leave this untouched, so a
    // leftover expectation would fail the next step.
    expected_ = pluginsdk::Effects{};
    static const std::vector<double> weights = [] {
        std::vector<double> all;
        for (const ActionRow& row : Actions) all.push_back(row.weight);
        return all;
    }();
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    const ActionRow& row = Actions[pick(random_)];
    // Set first, so that an action may replace it with something more exact.
    what_ = row.action;
    std::string problem = (this->*row.member)();
    if (!problem.empty()) return what_ + ": " + problem;
    // Taken after every action, so that the effects compared belong to this step alone.
    const pluginsdk::Effects seen = rig_.takeEffects();
    if (!(seen == expected_)) {
        return what_ + ": expected " + expected_.describe() + ", seen " + seen.describe();
    }
    // The count shows that the foreground changed but not which window gained it, so that is asked
    // separately.
    if (expected_.foregroundChanges == 1 && !rig_.gameWindowInFront()) {
        return what_ + ": the game's window is not in front";
    }
    if (valuesIn(rig_.host().console()) != values_) return what_ + ": the host's variables differ";
    return {};
}

}  // namespace

Outcome checkRandomSequence(const Settings& settings) {
    Sequence sequence(settings);
    for (std::uint64_t step = 1; step <= settings.steps; ++step) {
        const std::string problem = sequence.step();
        // Stops at the first mismatch, since host and record no longer agree after it. The step
        // number counts from 1.
        if (!problem.empty()) return Outcome::fail("step " + std::to_string(step) + ", " + problem);
        reportProgress(settings, step, settings.steps);
    }
    return Outcome::pass(std::to_string(settings.steps) + " steps agree with the model");
}

}  // namespace validate
