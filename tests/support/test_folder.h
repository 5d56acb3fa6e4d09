#pragma once

#include <filesystem>
#include <string>

// A folder of its own for one test, under the system's temporary folder: its name holds `name` and
// the test program's process id, so that test programs of several builds running at once never
// share one. The caller creates and removes it.
std::filesystem::path testFolder(const std::string& name);

// Removes a test's folder. A process that has just ended may still hold a file in it for a moment
// (on Windows a file goes only with its last handle): the removal is tried again until it
// succeeds, and gives up with the last error after 30 seconds.
void removeTestFolder(const std::filesystem::path& folder);

// All the bytes of a file, or an empty text for a file that cannot be read.
std::string contentsOf(const std::filesystem::path& path);
