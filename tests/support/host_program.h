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

// How a run differs from a plain one.
struct HostRunOptions {
    std::string inputPath;  // standard input from this file, or folder, when not empty
    std::vector<std::pair<std::string, std::string>> environment;
    std::string workingFolder;  // the current folder of the run, when not empty
    bool errorsToo = false;     // standard error joins standard output
    // POSIX only: file permissions hold even for root, whose power to pass them is dropped.
    bool permissionsHold = false;
    // POSIX only: no file may grow past one block of the shell's `ulimit -f` (at most 1 KiB).
    bool tinyFileSizeLimit = false;
};
ProgramRun runHostProgram(const std::vector<std::string>& arguments, const HostRunOptions& options);

#if !defined(_WIN32)
// Runs halvane-host with a pseudo-terminal as its standard input, output and error (no echo),
// types `typed` into it and then the end of input. The lines hold everything it wrote there.
ProgramRun runHostProgramOnTerminal(const std::vector<std::string>& arguments,
                                    const std::string& typed);
#endif

// The environment variable that names the user's configuration folder on this system.
const char* configFolderVariable();
