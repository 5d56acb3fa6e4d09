#pragma once

#include <string>

namespace pluginsdk {

// [any thread] The folder that holds the running program's executable file.
std::string programFolder();

}  // namespace pluginsdk
