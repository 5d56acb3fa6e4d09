#include "plugin_model.h"

#include "pluginsdk/game_facts.h"

namespace validate {

using Kind = pluginsdk::PageWidget::Kind;

const std::array<VariableRule, VariableCount> PluginVariables = {{
    {"Halvane_Mode", 2, nullptr},
    {"onKickOff", 1, "on kickoff countdown"},
    {"onGameJoin", 1, "on joining countdown"},
    {"onGameStart", 1, "on game start"},
}};

const char* eventName(GameEvent event) {
    switch (event) {
    case GameEvent::KickoffCountdown:
        return GameFacts::KickoffCountdownBegins;
    case GameEvent::JoinStart:
        return GameFacts::OnlineJoinStarts;
    case GameEvent::TeamBeginPlay:
        break;
    }
    return GameFacts::TeamBeginsPlay;
}

std::size_t switchOf(GameEvent event) {
    return 1 + static_cast<std::size_t>(event);
}

void PluginModel::created() {
    mode_ = 0;
    switches_ = {};
}

void PluginModel::reported(std::size_t variable, std::int32_t value) {
    if (variable == ModeVariable) {
        mode_ = value;
    } else {
        switches_[variable - 1] = value != 0;
    }
}

Effects PluginModel::react(GameEvent event, bool online, bool windowFound) const {
    Effects expected;
    // Switch, then mode, then (kickoff only) the online question; the first no ends it.
    if (!switches_[switchOf(event) - 1] || mode_ == 0) return expected;
    if (event == GameEvent::KickoffCountdown) {
        expected.onlineAsked = 1;
        if (!online) return expected;
    }
    expected.lookups = 1;
    if (!windowFound) return expected;
    // The mode decides again after the lookup: 1 the focus message, 2 the foreground, else nothing.
    if (mode_ == 1) expected.focusMessages = 1;
    if (mode_ == 2) expected.foregroundChanges = 1;
    return expected;
}

std::vector<pluginsdk::PageWidget> expectedPage(const VariableValues& values) {
    std::vector<pluginsdk::PageWidget> widgets;
    if (!values[ModeVariable]) return widgets;
    for (std::size_t i = 0; i < RadioLabels.size(); ++i) {
        widgets.push_back({Kind::RadioButton, RadioLabels[i],
                           *values[ModeVariable] == static_cast<std::int32_t>(i)});
    }
    widgets.push_back({Kind::Text, "Focus/activate sound:", false});
    for (std::size_t variable = 1; variable < VariableCount; ++variable) {
        if (!values[variable]) return widgets;
        widgets.push_back(
            {Kind::Checkbox, PluginVariables[variable].checkboxLabel, *values[variable] != 0});
    }
    widgets.push_back({Kind::Text, "Made by Dorvick", false});
    return widgets;
}

std::string describe(const std::vector<pluginsdk::PageWidget>& widgets) {
    std::string text = "[";
    for (const auto& widget : widgets) {
        if (text.size() > 1) text += ", ";
        text += std::string(pluginsdk::kindName(widget.kind)) + " '" + widget.label + "'" +
                (widget.state ? " on" : "");
    }
    return text + "]";
}

}  // namespace validate

namespace validate {

std::int32_t keptWithinBounds(std::size_t variable, std::int64_t typed) {
    if (typed < 0) return 0;
    if (typed > PluginVariables[variable].max)
        return static_cast<std::int32_t>(PluginVariables[variable].max);
    return static_cast<std::int32_t>(typed);
}

}  // namespace validate
