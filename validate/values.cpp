/*
 * Reads the plugin's variables from the console into an array ordered like PluginVariables; one
 * the console lacks keeps its initial entry.
 */
#include "check.h"
#include "pluginsdk/host/value_text.h"

namespace validate {

VariableValues valuesIn(const pluginsdk::ConsoleVariables& console) {
    VariableValues values;
    for (std::size_t i = 0; i < VariableCount; ++i) {
        if (auto info = console.find(PluginVariables[i].name)) {
            values[i] = pluginsdk::intValue(info->value);
        }
    }
    return values;
}

}  // namespace validate
