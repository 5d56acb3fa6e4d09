#pragma once

#include <string>
#include <utility>
#include <vector>

// What one run of the halvane-host program printed and how it ended.
struct ProgramRun {
    int exitStatus = -1;
    std::vector<std::string> lines;  // standard output, one entry a line
};

// Runs the halvane-host built beside the tests with these arguments, standard input taken from
// the file `inputPath` when it is not empty, and the environment variables given set for the run.
ProgramRun runHostProgram(const std::vector<std::string>& arguments, const std::string& inputPath,
                          const std::vector<std::pair<std::string, std::string>>& environment);

// The environment variable that names the user's configuration folder on this system.
const char* configFolderVariable();
