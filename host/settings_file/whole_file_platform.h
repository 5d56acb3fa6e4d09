#pragma once

// What whole_file.cpp shares with the file of its system (whole_file_posix.cpp or
// whole_file_win32.cpp, picked by the build), and what that file gives it.

#include <filesystem>
#include <string>

namespace whole_file {

// Tries so many names for the new file before giving up.
inline constexpr int NewFileNameTries = 100;

// A name for a new version of the file at `path`, beside it: PATH.PROCESS-COUNT.tmp.
std::string newFileName(const std::string& path);

// The running process, as new files' names hold it.
unsigned long thisProcess();
// False only for a process known to have ended.
bool processRuns(unsigned long process);
// A path that stands for an open file rather than naming one to follow or replace, such as
// /dev/stdout, /dev/fd/N or a link under /proc; none on Windows.
bool standsForAnOpenFile(const std::filesystem::path& path);

}  // namespace whole_file
