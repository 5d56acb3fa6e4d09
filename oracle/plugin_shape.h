#pragma once

// The shape of Halvane as the host sees it, stated once and apart from the module's code: the
// moments it reacts to, each with its game event and its switch; the variables built from them;
// and the version it must show. The validator, the tests, the benchmarks and halvane-host take
// their names and counts from here, so that a new moment fails a check or a test by its name. A
// release changes this file and Halvane/version.h on purpose, each on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pluginsdk/game_facts.h"

namespace plugin_shape {

// The version the registration record shows, and the version of the module file.
inline constexpr char VersionText[] = "4.2.0";
inline constexpr char FileVersionText[] = "4.2.0.30";

// The mode, registered first: 0 the plugin does nothing, 1 it plays the sound, 2 it brings the
// game's window to the front.
inline constexpr char ModeVariable[] = "Halvane_Mode";
inline constexpr std::int64_t ModeMax = 2;

// The check box of one moment on the page, and the variable it shows and writes.
struct Switch {
    const char* variable;
    const char* label;
    const char* tooltip;
};

// A moment of a match the plugin acts on when its switch is on and the mode is not 0.
struct Moment {
    const char* shortName;  // as halvane-host's fire takes it
    const char* event;      // the game function the plugin hooks
    bool asksOnline;        // the plugin acts only in an online game, and asks the host first
    Switch box;
};

// In the order the plugin registers their switches and hooks their events, which is the order the
// page draws their boxes.
inline constexpr std::array<Moment, 3> Moments = {{
    {"kickoff",
     GameFacts::KickoffCountdownBegins,
     true,
     {"onKickOff", "on kickoff countdown", "Set focus/activate sound when a kickoff starts"}},
    {"join",
     GameFacts::OnlineJoinStarts,
     false,
     {"onGameJoin", "on joining countdown", "Set focus/activate sound when you join a game"}},
    {"start",
     GameFacts::TeamBeginsPlay,
     false,
     {"onGameStart", "on game start", "Set focus/activate sound when a game starts"}},
}};
// The moments by their place, for the checks and tests that need one in particular.
inline constexpr std::size_t KickoffMoment = 0;
inline constexpr std::size_t JoinMoment = 1;
inline constexpr std::size_t StartMoment = 2;

// One of the plugin's variables: its name, its bounds (every lower bound is 0) and the label of the
// box that shows it (null for the mode, which the page shows as radio buttons).
struct VariableRule {
    const char* name;
    std::int64_t max;
    const char* checkboxLabel;
};

// The variables in the order the plugin registers them: the mode, then one switch per moment.
inline constexpr std::size_t VariableCount = 1 + Moments.size();
inline constexpr std::size_t ModeIndex = 0;
constexpr std::size_t switchIndex(std::size_t moment) {
    return 1 + moment;
}
inline constexpr std::array<VariableRule, VariableCount> Variables = [] {
    std::array<VariableRule, VariableCount> rules{};
    rules[ModeIndex] = {ModeVariable, ModeMax, nullptr};
    for (std::size_t moment = 0; moment < Moments.size(); ++moment) {
        rules[switchIndex(moment)] = {Moments[moment].box.variable, 1, Moments[moment].box.label};
    }
    return rules;
}();

// The names the host must hold after a load, in order: the variables registered, the events hooked.
inline std::vector<std::string> variableNames() {
    std::vector<std::string> names;
    for (const VariableRule& rule : Variables) names.emplace_back(rule.name);
    return names;
}
inline std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const Moment& moment : Moments) names.emplace_back(moment.event);
    return names;
}

}  // namespace plugin_shape
