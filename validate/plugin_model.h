#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "expected_page.h"
#include "plugin_shape.h"
#include "pluginsdk/host/effects.h"

namespace validate {

// An independent account of what the plugin must do, written from its rules of behaviour: which
// variables it owns, what each event does given the mirrored settings, and what its page shows
// (the expected page). Its names and counts come from the plugin's shape.

// A moment by its place in plugin_shape::Moments.
using Moment = std::size_t;
inline constexpr std::size_t MomentCount = plugin_shape::Moments.size();
const char* eventName(Moment moment);

// The plugin's variables in the order it registers them: the mode, then the moments' switches.
using VariableRule = plugin_shape::VariableRule;
inline constexpr std::size_t VariableCount = plugin_shape::VariableCount;
inline constexpr std::size_t ModeVariable = plugin_shape::ModeIndex;
inline constexpr const std::array<VariableRule, VariableCount>& PluginVariables =
    plugin_shape::Variables;
std::size_t switchOf(Moment moment);

// What the plugin object remembers: the values the host last reported through its callbacks.
class PluginModel {
public:
    // The host created a new plugin object: switches off and mode 0, whatever the variables hold.
    void resetToFreshPlugin();
    // The host called the plugin's callback for a change of the variable; `value` is what the
    // handle reads as an integer.
    void recordReportedChange(std::size_t variable, std::int32_t value);

    // What the moment's event must lead to, seen from the host and the window system.
    pluginsdk::Effects react(Moment moment, bool online, bool windowFound) const;

private:
    // By variable, in the order of PluginVariables.
    std::array<std::int32_t, VariableCount> reported_{};
};

// The host's variable values as the page reads them, in the order of PluginVariables; nullopt for
// a variable that does not exist.
using VariableValues = expected_page::PageValues;

// What the host's console keeps of a number typed for the variable: kept within 0 and the maximum.
std::int32_t keptWithinBounds(std::size_t variable, std::int64_t typed);

}  // namespace validate
