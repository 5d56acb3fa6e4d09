#pragma once

// What Halvane's settings page must show, written from the plugin's description of its page and
// not from the module's code: the tests, the validator's model and the benchmarks' baseline page
// all hold the page against this one account.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "plugin_shape.h"
#include "pluginsdk/host/settings_host.h"

namespace expected_page {

// The page's name in the host's plugin settings, and so the title of the window it draws in.
inline constexpr char PageName[] = "Pellory";

// The mode's radio buttons on one line, by the mode each selects (0, 1, 2).
inline constexpr const char* ModeVariable = plugin_shape::ModeVariable;
inline constexpr std::array<const char*, plugin_shape::ModeMax + 1> RadioLabels = {
    "Plugin disabled", "Activate sound", "Set Window-Focus"};
inline constexpr std::size_t DisabledRadio = 0;
inline constexpr std::size_t OnlySoundRadio = 1;
inline constexpr std::size_t SetFocusRadio = 2;
// The tooltip of the Set Window-Focus button; the other two have none.
inline constexpr char FocusNote[] =
    "Note: Focus does not work in Fullscreen Mode\n"
    "If you want to focus RocketLeague change the Display Mode to Borderless/Windowed";

inline constexpr char SwitchesHeading[] = "Focus/activate sound:";

// One check box per moment, in the order the page draws them: kickoff, joining, game start.
using Switch = plugin_shape::Switch;
inline constexpr std::array<Switch, plugin_shape::Moments.size()> Switches = [] {
    std::array<Switch, plugin_shape::Moments.size()> boxes{};
    for (std::size_t moment = 0; moment < boxes.size(); ++moment) {
        boxes[moment] = plugin_shape::Moments[moment].box;
    }
    return boxes;
}();
inline constexpr std::size_t KickoffSwitch = plugin_shape::KickoffMoment;
inline constexpr std::size_t GameJoinSwitch = plugin_shape::JoinMoment;
inline constexpr std::size_t GameStartSwitch = plugin_shape::StartMoment;

// The last line, and the only text in a colour of its own.
inline constexpr char Credit[] = "Made by Dorvick";
struct Colour {
    float red, green, blue, alpha;
};
inline constexpr Colour CreditColour = {1.0f, 0.0f, 0.4f, 0.5f};

// The values the page reads, the mode first and then the switches in drawing order; nullopt for a
// variable the host does not hold.
using PageValues = std::array<std::optional<std::int32_t>, plugin_shape::VariableCount>;
inline constexpr std::size_t ModeValue = plugin_shape::ModeIndex;
constexpr std::size_t switchValue(std::size_t box) {
    return plugin_shape::switchIndex(box);
}
// The variable whose value PageValues holds at `index`.
constexpr const char* variableAt(std::size_t index) {
    return index == ModeValue ? ModeVariable : Switches[index - 1].variable;
}

// The widgets of one frame. The page stops where it finds a variable missing: with no mode it
// shows nothing, with a switch missing it ends before that switch's box. A mode outside 0 to 2
// selects no button; a switch is ticked for any value but 0.
inline std::vector<pluginsdk::PageWidget> widgets(const PageValues& values) {
    using Kind = pluginsdk::PageWidget::Kind;
    std::vector<pluginsdk::PageWidget> widgets;
    const std::optional<std::int32_t>& mode = values[ModeValue];
    if (!mode) return widgets;
    for (std::size_t button = 0; button < RadioLabels.size(); ++button) {
        widgets.push_back(
            {Kind::RadioButton, RadioLabels[button], *mode == static_cast<std::int32_t>(button)});
    }
    widgets.push_back({Kind::Text, SwitchesHeading, false});
    for (std::size_t box = 0; box < Switches.size(); ++box) {
        const std::optional<std::int32_t>& value = values[switchValue(box)];
        if (!value) return widgets;
        widgets.push_back({Kind::Checkbox, Switches[box].label, *value != 0});
    }
    widgets.push_back({Kind::Text, Credit, false});
    return widgets;
}

}  // namespace expected_page
