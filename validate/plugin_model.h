#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "expected_page.h"
#include "pluginsdk/host/effects.h"

namespace validate {

// An independent account of what the plugin must do, written from its rules of behaviour: which
// variables it owns, what each event does given the mirrored settings, and what its page shows
// (the expected page).

enum class GameEvent { KickoffCountdown, JoinStart, TeamBeginPlay };
inline constexpr std::array<GameEvent, 3> AllEvents = {
    GameEvent::KickoffCountdown, GameEvent::JoinStart, GameEvent::TeamBeginPlay};
const char* eventName(GameEvent event);

// The plugin's variables in the order it registers them; index 0 is the mode, 1 to 3 the switches
// in the order of AllEvents, which is the order the page draws their boxes.
struct VariableRule {
    const char* name;
    std::int64_t max;           // every lower bound is 0
    const char* checkboxLabel;  // null for the mode
};
inline constexpr std::size_t VariableCount = 1 + expected_page::Switches.size();
inline constexpr std::size_t ModeVariable = 0;
inline constexpr std::array<VariableRule, VariableCount> PluginVariables = {{
    {expected_page::ModeVariable, 2, nullptr},
    {expected_page::Switches[0].variable, 1, expected_page::Switches[0].label},
    {expected_page::Switches[1].variable, 1, expected_page::Switches[1].label},
    {expected_page::Switches[2].variable, 1, expected_page::Switches[2].label},
}};
std::size_t switchOf(GameEvent event);

// What the plugin object remembers: the values the host last reported through its callbacks.
class PluginModel {
public:
    // The host created a new plugin object: switches off and mode 0, whatever the variables hold.
    void resetToFreshPlugin();
    // The host called the plugin's callback for a change of the variable; `value` is what the
    // handle reads as an integer.
    void recordReportedChange(std::size_t variable, std::int32_t value);

    // What firing the event must lead to, seen from the host and the window system.
    pluginsdk::Effects react(GameEvent event, bool online, bool windowFound) const;

private:
    std::int32_t mode_ = 0;
    std::array<bool, 3> switches_{};
};

// The host's variable values as the page reads them, in the order of PluginVariables; nullopt for
// a variable that does not exist.
using VariableValues = expected_page::PageValues;

// What the host's console keeps of a number typed for the variable: kept within 0 and the maximum.
std::int32_t keptWithinBounds(std::size_t variable, std::int64_t typed);

}  // namespace validate
