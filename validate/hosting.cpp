/*
 * Prepares a hosted module for the checks, loads its plugin so that a failure names the call
 * behind it, and reads back its settings page and variables.
 */
#include <utility>

#include "check.h"
#include "pluginsdk/host/plugin_error.h"
#include "pluginsdk/host/value_text.h"

namespace validate {

pluginsdk::HostedModule::Options hostOptions(const pluginsdk::PageHost* pageHost,
                                             std::shared_ptr<pluginsdk::FaultPlan> faults) {
    pluginsdk::HostedModule::Options options;
    options.hostWindowTitle = "Halvane validator";
    options.pageHost = pageHost;
    options.faults = std::move(faults);
    return options;
}

void loadPlugin(pluginsdk::HostedModule& rig, const Settings& settings) {
    try {
        rig.load();
    } catch (const pluginsdk::PluginError&) {
        throw;  // named already: createFn, or the page's setGuiContext after onLoad
    } catch (...) {
        // A module refused leaves nothing loaded; what onLoad raised leaves the plugin loaded.
        if (!rig.host().loaded()) throw;
        // The exception is not passed along, so this call must stay inside the handler, while it
        // is in flight.
        pluginsdk::rethrowNamingTheCall("onLoad", settings.modulePath);
    }
}

// Call this only when the host has a settings window, since the pointer is dereferenced.
BakkesMod::Plugin::PluginSettingsWindow& pageOf(pluginsdk::HostedModule& rig) {
    return *rig.host().settingsWindow();
}

VariableValues valuesIn(const pluginsdk::ConsoleVariables& console) {
    VariableValues values;
    for (std::size_t i = 0; i < VariableCount; ++i) {
        // An entry left unset means no such variable, which differs from a value of 0.
        if (auto info = console.find(PluginVariables[i].name)) {
            values[i] = pluginsdk::intValue(info->value);
        }
    }
    return values;
}

}  // namespace validate
