#pragma once

#include <string>
#include <vector>

#include "pluginsdk/host/console.h"

// The names of the variables a console holds, in the order it registered them, to compare with
// plugin_shape::variableNames(): a missing or an extra variable shows by its name.
inline std::vector<std::string> namesOf(const std::vector<pluginsdk::VariableInfo>& variables) {
    std::vector<std::string> names;
    for (const pluginsdk::VariableInfo& variable : variables) names.push_back(variable.name);
    return names;
}
