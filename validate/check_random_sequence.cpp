// A seeded random sequence of what a host and a player do, checked step by step against the model.
#include <limits>
#include <random>

#include "check.h"
#include "pluginsdk/game_facts.h"

namespace validate {

namespace {

enum class Action {
    TypeWithinBounds,
    TypePastBounds,
    TypeNonsense,
    StoreUnbounded,
    ClickRadio,
    ClickCheckbox,
    DrawPage,
    FireEvent,
    SetOnline,
    ChangeWindow,
    HostWindowToFront,
    Reload,
    ToggleLoaded,
};

// How often each action comes up, in the order of Action.
constexpr double Weights[] = {14, 5, 1, 5, 8, 8, 4, 36, 6, 6, 3, 1, 1};

enum class GameWindow { Absent, Present, Renamed };

class Sequence {
public:
    explicit Sequence(const Settings& settings)
        : settings_(settings),
          window_("Plugins", settings.modulePath),
          rig_(settings.modulePath, hostOptions(&window_)),
          random_(settings.seed) {
        load();
    }

    // Runs one step; returns what went wrong, or an empty text.
    std::string step() {
        expected_ = pluginsdk::Effects{};
        std::discrete_distribution<int> pick(std::begin(Weights), std::end(Weights));
        const auto action = static_cast<Action>(pick(random_));
        std::string problem = perform(action);
        if (!problem.empty()) return what_ + ": " + problem;
        const pluginsdk::Effects seen = rig_.takeEffects();
        if (!(seen == expected_)) {
            return what_ + ": expected " + expected_.describe() + ", seen " + seen.describe();
        }
        if (expected_.foregroundChanges == 1 && !rig_.gameWindowInFront()) {
            return what_ + ": the game's window is not in front";
        }
        if (valuesIn(rig_.host().console()) != values_)
            return what_ + ": the host's variables differ";
        return {};
    }

private:
    std::string perform(Action action) {
        auto& console = rig_.host().console();
        switch (action) {
        case Action::TypeWithinBounds: {
            const std::size_t variable = anyVariable();
            const auto value = static_cast<std::int32_t>(between(0, PluginVariables[variable].max));
            what_ = "console " + name(variable) + " " + std::to_string(value);
            if (!values_[variable])
                return expectUnknown(console.set(name(variable), std::to_string(value)));
            console.set(name(variable), std::to_string(value));
            stored(variable, value);
            return {};
        }
        case Action::TypePastBounds: {
            const std::size_t variable = anyVariable();
            const std::int64_t value = between(0, 1)
                                           ? between(PluginVariables[variable].max + 1, Int32Max)
                                           : between(Int32Min, -1);
            what_ = "console " + name(variable) + " " + std::to_string(value);
            if (!values_[variable])
                return expectUnknown(console.set(name(variable), std::to_string(value)));
            console.set(name(variable), std::to_string(value));
            stored(variable, keptWithinBounds(variable, value));
            return {};
        }
        case Action::TypeNonsense: {
            const std::size_t variable = anyVariable();
            what_ = "console " + name(variable) + " nonsense";
            const auto result = console.set(name(variable), "on");
            if (!values_[variable]) return expectUnknown(result);
            return result == pluginsdk::SetResult::NotANumber
                       ? ""
                       : "a text that is no number was taken";
        }
        case Action::StoreUnbounded: {
            const std::size_t variable = anyVariable();
            const auto value = static_cast<std::int32_t>(between(Int32Min, Int32Max));
            what_ = "unbounded " + name(variable) + " " + std::to_string(value);
            const auto result = console.storeUnbounded(name(variable), std::to_string(value));
            if (!values_[variable]) return expectUnknown(result);
            stored(variable, value);
            return {};
        }
        case Action::ClickRadio: {
            if (!loaded_) return drawNothing();
            const auto choice = static_cast<std::size_t>(between(0, 2));
            what_ = std::string("click '") + expected_page::RadioLabels[choice] + "'";
            if (!window_.click(pageOf(rig_), expected_page::RadioLabels[choice]))
                return "the page shows no such button";
            stored(ModeVariable, static_cast<std::int32_t>(choice));
            return {};
        }
        case Action::ClickCheckbox: {
            if (!loaded_) return drawNothing();
            const auto variable = static_cast<std::size_t>(between(1, 3));
            what_ = std::string("click '") + PluginVariables[variable].checkboxLabel + "'";
            if (!window_.click(pageOf(rig_), PluginVariables[variable].checkboxLabel)) {
                return "the page shows no such box";
            }
            stored(variable, *values_[variable] != 0 ? 0 : 1);
            return {};
        }
        case Action::DrawPage: {
            if (!loaded_) return drawNothing();
            what_ = "draw the page";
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
        case Action::FireEvent: {
            const GameEvent event = AllEvents[static_cast<std::size_t>(between(0, 2))];
            const std::string text = eventText(event);
            what_ = std::string("fire ") + eventName(event) + " with a text of " +
                    std::to_string(text.size()) + " bytes";
            if (loaded_)
                expected_ = model_.react(event, online_, gameWindow_ == GameWindow::Present);
            rig_.host().game().fire(eventName(event), text);
            return {};
        }
        case Action::SetOnline:
            online_ = between(0, 1) == 1;
            what_ = online_ ? "go online" : "go offline";
            rig_.host().game().setOnline(online_);
            return {};
        case Action::ChangeWindow:
            return changeWindow();
        case Action::HostWindowToFront:
            what_ = "host window to front";
            rig_.bringHostWindowToFront();
            return {};
        case Action::Reload:
            what_ = "reload";
            if (loaded_) unload();
            load();
            return {};
        case Action::ToggleLoaded:
            what_ = loaded_ ? "unload" : "load";
            if (loaded_) {
                unload();
            } else {
                load();
            }
            return {};
        }
        return "no such action";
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
            rig_.openGameWindow(between(0, 1) ? title + " " : title.substr(0, title.size() - 1));
            break;
        }
        return {};
    }

    void load() {
        loadPlugin(rig_, settings_);
        loaded_ = true;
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
        values_[variable] = value;
        if (loaded_) model_.recordReportedChange(variable, value);
    }

    std::string expectUnknown(pluginsdk::SetResult result) {
        return result == pluginsdk::SetResult::UnknownVariable
                   ? ""
                   : "a variable nobody registered took a value";
    }

    std::string drawNothing() {
        what_ = "no page while unloaded";
        return {};
    }

    std::string eventText(GameEvent event) {
        switch (between(0, 3)) {
        case 0:
            return {};
        case 1:
            return eventName(event);
        case 2:
            return eventName(AllEvents[static_cast<std::size_t>(between(0, 2))]);
        default: {
            std::string bytes(static_cast<std::size_t>(between(0, 64)), '\0');
            for (char& byte : bytes) byte = static_cast<char>(between(-128, 127));
            return bytes;
        }
        }
    }

    std::size_t anyVariable() { return static_cast<std::size_t>(between(0, VariableCount - 1)); }
    std::string name(std::size_t variable) const { return PluginVariables[variable].name; }
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }

    static constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

    const Settings& settings_;
    pluginsdk::SettingsWindowHost window_;
    pluginsdk::HostedModule rig_;
    std::mt19937_64 random_;
    PluginModel model_;
    VariableValues values_{};
    bool loaded_ = false;
    bool online_ = false;
    GameWindow gameWindow_ = GameWindow::Absent;
    pluginsdk::Effects expected_;
    std::string what_;
};

}  // namespace

Outcome checkRandomSequence(const Settings& settings) {
    Sequence sequence(settings);
    for (std::uint64_t step = 1; step <= settings.steps; ++step) {
        const std::string problem = sequence.step();
        if (!problem.empty()) return Outcome::fail("step " + std::to_string(step) + ", " + problem);
        reportProgress(settings, step, settings.steps);
    }
    return Outcome::pass(std::to_string(settings.steps) + " steps agree with the model");
}

}  // namespace validate
