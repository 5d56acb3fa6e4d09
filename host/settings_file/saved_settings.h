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
    // Reads the file at `path`, reporting each malformed line; without a path nothing is read
    // or saved.
    SavedSettings(ObservationLog& log, std::optional<std::string> path);

    const std::optional<std::string>& path() const { return path_; }

    // After a load: each variable the plugin registered takes the value the console kept from an
    // earlier load (`keptByConsole`), else, at the first load only, the file's; a line of the file
    // for no such variable, or with no number where one is needed, is reported.
    void applyAfterLoad(pluginsdk::ConsoleVariables& console,
                        const std::map<std::string, std::string>& keptByConsole);
    // The saved variables as they are now become what later changes are measured against.
    void remember(const pluginsdk::ConsoleVariables& console);
    // Saves the saved variables that changed since the last call (or remember()). A save that
    // fails is reported, tried again at the next change, and the session goes on.
    void saveChanged(const pluginsdk::ConsoleVariables& console);

    // False once the file could not be read or a change could not be saved.
    bool kept() const { return kept_; }

private:
    ObservationLog& log_;
    std::optional<std::string> path_;
    bool writable_ = true;
    bool kept_ = true;
    std::vector<ConfigEntry> pending_;  // applied at the first load only
    ConfigValues lastSeen_;             // the saved variables after the latest command
    std::set<std::string> unsaved_;     // changed since the last save that succeeded
};
