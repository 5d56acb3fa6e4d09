/*
 * Predicts what the plugin should do, for comparison with what is seen. Reported changes and a
 * reset alter the remembered mode and switches; react only reads them, so a change must be
 * recorded before the event it should affect.
 */
#include "plugin_model.h"

#include "pluginsdk/game_facts.h"

namespace validate {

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

// Turns an event into its index in PluginVariables, where 0 is the mode: JoinStart is 1, so its
// switch is 2. react takes the 1 off again, as switches_ has no slot for the mode.
std::size_t switchOf(GameEvent event) {
    return 1 + static_cast<std::size_t>(event);
}

void PluginModel::resetToFreshPlugin() {
    mode_ = 0;
    switches_ = {};
}

void PluginModel::recordReportedChange(std::size_t variable, std::int32_t value) {
    if (variable == ModeVariable) {
        mode_ = value;
    } else {
        switches_[variable - 1] = value != 0;
    }
}

pluginsdk::Effects PluginModel::react(GameEvent event, bool online, bool windowFound) const {
    pluginsdk::Effects expected;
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

// For the mode, whose maximum is 2, -4 gives 0 and 7 gives 2. Narrowing to 32 bits comes after
// both tests, so a huge number cannot wrap into range.
std::int32_t keptWithinBounds(std::size_t variable, std::int64_t typed) {
    if (typed < 0) return 0;
    if (typed > PluginVariables[variable].max)
        return static_cast<std::int32_t>(PluginVariables[variable].max);
    return static_cast<std::int32_t>(typed);
}

}  // namespace validate
