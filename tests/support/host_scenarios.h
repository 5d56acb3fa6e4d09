#pragma once

#include <ostream>
#include <string>
#include <vector>

// Match scenarios for halvane-host, read from their folders (tests/scenarios/README.md says how
// they are written) and played through the real program.

// What the scenario's folder holds for the settings before the first run.
enum class ConfigSetup {
    File,
    Link,
    Unreadable,
    Folder,
    UnderAFile,
    ReadOnlyFolder,
    LockFileLink,
    ReadOnlyLockFile
};

struct ScriptRun {
    std::string script;                  // the script's bytes
    std::vector<std::string> arguments;  // before the script's path
    int exitStatus = 0;
    std::string expectedFile;  // as the source tree names it: tests/scenarios/NAME/N.expected
    std::vector<std::string> settings;  // its `# ` lines, as written
    std::vector<std::string> expected;  // patterns, `*` matching any text
    std::vector<std::string> written;   // the same lines as the file writes them
    std::vector<int> expectedNumbers;   // and their numbers in the file
    std::vector<std::string> kinds;     // the JSON kinds compared; all when empty
    bool scriptOnStandardInput = false;
    std::string scriptPath;        // in place of the script file, when not empty
    std::string userConfigFolder;  // when not empty
    bool noConfigFolder = false;   // the environment names no configuration folder
    std::string workingFolder;     // when not empty
    bool textOutput = false;
};

struct Scenario {
    std::string name;
    std::string folder;  // where its files are
    std::vector<ScriptRun> runs;
    std::string configBefore;  // written to {config} before the first run, when not empty
    std::string configAfter;   // what {config} holds after the last run, when not empty
    ConfigSetup setup = ConfigSetup::File;
    bool nativeOnly = false;
};

// Failures name the scenario rather than dump its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out);

// Every scenario under `root`, in the order of their names, those for native builds only left
// out of Windows builds. Throws std::runtime_error naming the file and line that is malformed.
// Failures name their files under `shownRoot`, as a developer finds them.
std::vector<Scenario> loadScenarios(const std::string& root, const std::string& shownRoot);

// Plays the scenario in a fresh temporary folder, reporting each difference as a test failure
// that names the expected file and shows a unified diff. With the environment variable
// HALVANE_UPDATE_SCENARIOS set to 1, rewrites each expected file from what the run printed
// instead, keeping the lines that still match as they are written.
void playScenario(const Scenario& scenario);

// `*` in the pattern matches any text, itself included.
bool matches(const std::string& text, const std::string& pattern);
