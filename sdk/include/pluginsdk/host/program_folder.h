#pragma once

#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {

// The folder that holds the running program's executable file.
PLUGINSDK_API std::string programFolder();

}  // namespace pluginsdk
