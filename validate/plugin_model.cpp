#include "plugin_model.h"

namespace validate {

const char* eventName(Moment moment) {
    return plugin_shape::Moments[moment].event;
}

std::size_t switchOf(Moment moment) {
    return plugin_shape::switchIndex(moment);
}

void PluginModel::resetToFreshPlugin() {
    reported_ = {};
}

void PluginModel::recordReportedChange(std::size_t variable, std::int32_t value) {
    reported_[variable] = variable == ModeVariable ? value : value != 0;
}

pluginsdk::Effects PluginModel::react(Moment moment, bool online, bool windowFound) const {
    pluginsdk::Effects expected;
    const std::int32_t mode = reported_[ModeVariable];
    // Switch, then mode, then (for a moment of online games) the online question; the first no
    // ends it.
    if (reported_[switchOf(moment)] == 0 || mode == 0) return expected;
    if (plugin_shape::Moments[moment].asksOnline) {
        expected.onlineAsked = 1;
        if (!online) return expected;
    }
    expected.lookups = 1;
    if (!windowFound) return expected;
    // The mode decides again after the lookup: 1 the focus message, 2 the foreground, else nothing.
    if (mode == 1) expected.focusMessages = 1;
    if (mode == 2) expected.foregroundChanges = 1;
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
