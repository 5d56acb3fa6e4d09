#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/json_line.h"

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
    std::vector<std::string> expected;  // patterns, `*` matching any text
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
std::vector<Scenario> loadScenarios(const std::string& root);

// Plays the scenario in a fresh temporary folder, reporting each difference as a test failure.
void playScenario(const Scenario& scenario);

// `*` in the pattern matches any text, itself included.
bool matches(const std::string& text, const std::string& pattern);

// A JSON line summed up as its values in order, the module path left out.
std::string summaryOf(const JsonObject& object);
