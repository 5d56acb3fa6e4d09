#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pluginsdk/host/settings_host.h"
#include "rig.h"

namespace validate {

// An independent account of what the plugin must do, written from its rules of behaviour: which
// variables it owns, what each event does given the mirrored settings, and what its page shows.

enum class GameEvent { KickoffCountdown, JoinStart, TeamBeginPlay };
inline constexpr std::array<GameEvent, 3> AllEvents = {
    GameEvent::KickoffCountdown, GameEvent::JoinStart, GameEvent::TeamBeginPlay};
const char* eventName(GameEvent event);

// The plugin's variables in the order it registers them; index 0 is the mode, 1 to 3 the switches
// in the order of AllEvents.
struct VariableRule {
    const char* name;
    std::int64_t max;           // every lower bound is 0
    const char* checkboxLabel;  // null for the mode
};
inline constexpr std::size_t VariableCount = 4;
extern const std::array<VariableRule, VariableCount> PluginVariables;
inline constexpr std::size_t ModeVariable = 0;
std::size_t switchOf(GameEvent event);

inline constexpr std::array<const char*, 3> RadioLabels = {"Plugin disabled", "Activate sound",
                                                           "Set Window-Focus"};

// What the plugin object remembers: the values the host last reported through its callbacks.
class PluginModel {
public:
    // A fresh plugin object: switches off and mode 0, whatever the variables hold.
    void created();
    // The host reported a change of the variable; `value` is what the handle reads as an integer.
    void reported(std::size_t variable, std::int32_t value);

    // What firing the event must lead to, seen from the host and the window system.
    Effects react(GameEvent event, bool online, bool windowFound) const;

private:
    std::int32_t mode_ = 0;
    std::array<bool, 3> switches_{};
};

// The host's variable values as the page reads them; nullopt for a variable that does not exist.
using VariableValues = std::array<std::optional<std::int32_t>, VariableCount>;

// The widgets one frame of the page shows.
std::vector<pluginsdk::PageWidget> expectedPage(const VariableValues& values);

std::string describe(const std::vector<pluginsdk::PageWidget>& widgets);

}  // namespace validate

namespace validate {

// What the host's console keeps of a number typed for the variable: kept within 0 and the maximum.
std::int32_t keptWithinBounds(std::size_t variable, std::int64_t typed);

}  // namespace validate
