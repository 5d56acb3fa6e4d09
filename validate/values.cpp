#include <cstdlib>

#include "check.h"

namespace validate {

VariableValues valuesIn(const pluginsdk::ConsoleVariables& console) {
    VariableValues values;
    for (std::size_t i = 0; i < VariableCount; ++i) {
        if (auto info = console.find(PluginVariables[i].name)) {
            values[i] = static_cast<std::int32_t>(std::strtol(info->value.c_str(), nullptr, 10));
        }
    }
    return values;
}

}  // namespace validate
