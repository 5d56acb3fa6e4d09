#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What one run of the halvane-host program printed and how it ended.
struct ProgramRun {
    int exitStatus = -1;
    std::vector<std::string> lines;  // standard output, one entry a line
    std::string output;              // standard output byte for byte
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
    // POSIX only: the program's memory (its address space) is limited to this many KiB.
    std::size_t memoryLimitKiB = 0;
    // Standard output, or error, goes to (or, appended, onto) this file instead, when not empty.
    std::string outputPath;
    bool appendOutput = false;
    std::string errorsPath;
    bool appendErrors = false;
    // POSIX only: the program starts with this standard stream closed.
    bool inputClosed = false;
    bool outputClosed = false;
    // POSIX only, as root: the program runs with a /dev of its own (in a mount namespace of its
    // own), holding only the names of the standard streams and a null device, so that nothing it
    // does can reach the system's devices.
    bool devicesOfItsOwn = false;
};
ProgramRun runHostProgram(const std::vector<std::string>& arguments, const HostRunOptions& options);

// The environment variable that names the user's configuration folder on this system.
const char* configFolderVariable();

// The environment for a run in which no configuration folder is known.
std::vector<std::pair<std::string, std::string>> noConfigurationFolder();
