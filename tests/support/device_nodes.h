#pragma once

#include <filesystem>
#include <string>

// Devices for the tests to write to. As root, a device node of the test's own in `folder`, so
// that a faulty build that replaced the device would replace only that node; otherwise the
// system's device, which such a build cannot rename over without root. POSIX systems only:
// elsewhere they throw std::logic_error, and a test skips first.
std::string fullDevice(const std::filesystem::path& folder);  // every write fails: no space
std::string nullDevice(const std::filesystem::path& folder);  // takes every write
