#pragma once

#include <filesystem>
#include <string>

// A folder of its own for one test, under the system's temporary folder: its name holds `name` and
// the test program's process id, so that test programs of several builds running at once never
// share one. The caller creates and removes it.
std::filesystem::path testFolder(const std::string& name);

// All the bytes of a file, or an empty text for a file that cannot be read.
std::string contentsOf(const std::filesystem::path& path);
