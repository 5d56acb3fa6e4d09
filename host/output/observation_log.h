#pragma once

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pluginsdk/host/console.h"
#include "pluginsdk/host/settings_host.h"

enum class OutputFormat { Text, Json };

// What a console variable holds, which decides how JSON writes its values: a variable with bounds
// holds numbers, written as JSON numbers in the console's spelling; any other holds text, written
// as JSON strings. A text that is no number stays a string either way.
enum class ValueKind { Number, Text };
ValueKind valueKindOf(const pluginsdk::VariableInfo& info);

// One line for each thing the host observed, as text for a reader or as JSON objects with a
// "what" key for a program. Safe to use from the host's threads at once; every line is flushed.
// Texts are byte strings of any content: JSON escapes them, and so does the text for a terminal.
class ObservationLog {
public:
    ObservationLog(std::ostream& out, std::ostream& errors, OutputFormat format);

    // While one lives, whatever the log reports is the doing of script line `number`: each JSON
    // object carries it as "line", and an error's text names it. Outside one, nothing has a line.
    class ScriptLine {
    public:
        ScriptLine(ObservationLog& log, int number);
        ~ScriptLine();
        ScriptLine(const ScriptLine&) = delete;
        ScriptLine& operator=(const ScriptLine&) = delete;

    private:
        ObservationLog& log_;
    };

    // At the start, in text only: the settings file in use, or none. JSON names it in "loaded".
    void settingsFile(const std::optional<std::string>& path);
    void loaded(const std::string& displayName, const std::string& version,
                const std::string& modulePath, const std::optional<std::string>& settingsPath);
    // `displayName`: the plugin unloaded, or none when none was loaded.
    void unloaded(const std::optional<std::string>& displayName);
    // `clampedFrom`: the value given, when the console kept it within a bound.
    void variable(const std::string& name, ValueKind kind, const std::string& value,
                  const std::optional<std::string>& clampedFrom = std::nullopt);
    void variableListed(const pluginsdk::VariableInfo& info);
    void event(const std::string& name);
    void onlineAsked(bool answer);
    void online(bool online);  // what IsInOnlineGame answers from now on
    void windowOpened(const std::string& title);
    void windowClosed();
    // One command of the console: its syntax and what it does; `shown` is how the text shows it.
    void help(const std::string& syntax, const std::string& text, const std::string& shown);
    void lookup(const std::string& title, bool found);
    void focusMessage();
    void foreground();
    void widget(const pluginsdk::PageWidget& widget);
    void tooltip(const std::string& text);
    void picture(const std::string& path);  // a picture of the settings page was written there
    void pictureOnStandardOutput();         // ... or onto standard output
    void error(const std::string& message);
    // What a command found already done, which ends nothing ("Halvane is loaded already").
    void notice(const std::string& message);
    // A fault of the settings file at `path`: in its line `fileLine`, or in the file as a whole
    // (0).
    void settingsError(const std::string& path, int fileLine, const std::string& message);
    // A save waits for the lock file at `lockPath`, which another program holds.
    void waitingForLock(const std::string& lockPath);

private:
    using Fields = std::vector<std::pair<std::string, std::string>>;  // key, JSON value

    void write(const std::string& what, const Fields& fields, const std::string& text);
    // To standard error in text; `textNamesScriptLine` puts the script line before the text.
    void writeError(const Fields& fields, const std::string& text, bool textNamesScriptLine);
    void writeJson(const std::string& what, const Fields& fields);  // under the lock

    std::mutex mutex_;
    std::ostream& out_;
    std::ostream& errors_;
    OutputFormat format_;
    std::optional<int> scriptLine_;
};
