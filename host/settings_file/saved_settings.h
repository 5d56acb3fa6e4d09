#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config_file.h"
#include "observation_log.h"
#include "pluginsdk/host/console.h"

// The settings file of one session: read once, applied at the plugin's first load, and saved into
// whenever a saved variable changes. A file that exists but cannot be read is reported and never
// written. Every problem goes to the log as an error of the settings file.
class SavedSettings {
public:
    // Reads the file at `path`; without a path nothing is read or saved. A fault of the file as a
    // whole is reported at once; those of its lines wait for the first load, which reports them
    // with its own, in the order of the lines.
    SavedSettings(ObservationLog& log, std::optional<std::string> path);

    const std::optional<std::string>& path() const { return path_; }

    // After a load: each variable the plugin registered takes the value the console kept from an
    // earlier load (`keptByConsole`), else, at the first load only, the file's (a name's last line
    // counts, but every line is checked); a line of the file for no such variable, or with no
    // number where one is needed, is reported.
    void applyAfterLoad(pluginsdk::ConsoleVariables& console,
                        const std::map<std::string, std::string>& keptByConsole);
    // When a load fails before applyAfterLoad: the faults the reading found in the file's lines
    // are reported now, before the load's error.
    void reportReadingProblems() { report({}); }
    // The saved variables as they are now become what later changes are measured against.
    void remember(const pluginsdk::ConsoleVariables& console);
    // Saves the saved variables that changed since the last call (or remember()). A save that
    // fails is reported, tried again at the next change, and the session goes on.
    void saveChanged(const pluginsdk::ConsoleVariables& console);

    // False once the file could not be read or a change could not be saved.
    bool kept() const { return kept_; }

private:
    // The file's faults, `found` and those of its reading, in the order of its lines.
    void report(std::vector<ConfigProblem> found);

    ObservationLog& log_;
    std::optional<std::string> path_;
    bool writable_ = true;
    bool kept_ = true;
    std::vector<ConfigEntry> pending_;            // applied at the first load only
    std::vector<ConfigProblem> pendingProblems_;  // of the reading, reported with the first load's
    ConfigValues lastSeen_;                       // the saved variables after the latest command
    std::set<std::string> unsaved_;               // changed since the last save that succeeded
};
