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

// One line for each thing the host observed, as text for a reader or as JSON objects with a
// "what" key for a program. Safe to use from the host's threads at once; every line is flushed.
// Texts are byte strings of any content: JSON escapes them, and so does the text for a terminal.
class ObservationLog {
public:
    ObservationLog(std::ostream& out, std::ostream& errors, OutputFormat format);

    void loaded(const std::string& displayName, const std::string& version,
                const std::string& modulePath);
    // `clampedFrom`: the value given, when the console kept it within a bound.
    void variable(const std::string& name, const std::string& value,
                  const std::optional<std::string>& clampedFrom = std::nullopt);
    void variableListed(const pluginsdk::VariableInfo& info);
    void event(const std::string& name);
    void onlineAsked(bool answer);
    void lookup(const std::string& title, bool found);
    void focusMessage();
    void foreground();
    void widget(const pluginsdk::PageWidget& widget);
    void tooltip(const std::string& text);
    // `line` is the script line at fault; 0 for none.
    void error(int line, const std::string& message);
    // A fault of the settings file at `path`: in its line `line`, or in the file as a whole (0).
    void settingsError(const std::string& path, int line, const std::string& message);
    // A save waits for the lock file at `lockPath`, which another program holds.
    void waitingForLock(const std::string& lockPath);
    // A remark for the reader, such as where a picture went; text output only.
    void note(const std::string& text);

private:
    using Fields = std::vector<std::pair<std::string, std::string>>;  // key, JSON value

    void write(const std::string& what, const Fields& fields, const std::string& text);
    void writeError(const std::string& text);

    std::mutex mutex_;
    std::ostream& out_;
    std::ostream& errors_;
    OutputFormat format_;
};
