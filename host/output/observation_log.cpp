/*
 * Writes observations and faults as lines of text or JSON objects, and ties the JSON ones to the
 * script line being run. A ScriptLine object sets that number for as long as it lives, and
 * writeJson() adds it to the objects written meanwhile. Ordinary observations pass through
 * write(); errors pass through writeError(), which sends JSON to the output stream and text to the
 * error stream. The mutex guards both streams and the script line, so the helper that formats JSON
 * relies on its caller to hold it.
 */
#include "observation_log.h"

#include "printable_text.h"
#include "pluginsdk/host/value_text.h"

namespace {

// Gives the bare literal, because writeJson() does not quote values.
std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// A value as JSON writes it for a variable of this kind: the number its text writes, in the
// console's own spelling, or the text itself.
std::string jsonValue(const std::string& text, ValueKind kind) {
    // The kind alone does not make a number: if the text does not parse as one, it is written as a
    // JSON string, so the object stays valid.
    if (kind == ValueKind::Number) {
        if (const std::optional<double> number = pluginsdk::parseNumber(text))
            return pluginsdk::numberText(*number);
    }
    return jsonString(text);
}

}  // namespace

ValueKind valueKindOf(const pluginsdk::VariableInfo& info) {
    // One bound is enough. A variable without bounds counts as text even if it holds "5", and its
    // JSON value is then the string "5".
    return info.hasMin || info.hasMax ? ValueKind::Number : ValueKind::Text;
}

ObservationLog::ObservationLog(std::ostream& out, std::ostream& errors, OutputFormat format)
    : out_(out), errors_(errors), format_(format) {}

// Takes the mutex because another thread may be writing a line that reads the number at that
// moment.
ObservationLog::ScriptLine::ScriptLine(ObservationLog& log, int number) : log_(log) {
    std::lock_guard lock(log_.mutex_);
    log_.scriptLine_ = number;
}

ObservationLog::ScriptLine::~ScriptLine() {
    std::lock_guard lock(log_.mutex_);
    // Clears the number instead of restoring an earlier one, so these objects are meant to follow
    // one another, not to nest.
    log_.scriptLine_.reset();
}

void ObservationLog::writeJson(const std::string& what, const Fields& fields) {
    out_ << "{\"what\":" << jsonString(what);
    // Outside a script line the key is absent, not 0 or null.
    if (scriptLine_) out_ << ",\"line\":" << *scriptLine_;
    // Values go out as they are, so each must already be JSON when it is put into the fields.
    for (const auto& [key, value] : fields) out_ << ',' << jsonString(key) << ':' << value;
    out_ << '}' << std::endl;
}

void ObservationLog::write(const std::string& what, const Fields& fields, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (format_ == OutputFormat::Json) {
        writeJson(what, fields);
        return;
    }
    out_ << terminalText(text) << std::endl;
}

// The flag affects the text form only: it is true where the script line is the place to look, and
// false where the message names a place of its own. JSON carries the script line either way.
void ObservationLog::writeError(const Fields& fields, const std::string& text,
                                bool textNamesScriptLine) {
    std::lock_guard lock(mutex_);
    if (format_ == OutputFormat::Json) {
        writeJson("error", fields);
        return;
    }
    // Read under the lock, since ScriptLine changes the number under it.
    const std::string place = textNamesScriptLine && scriptLine_
                                  ? "line " + std::to_string(*scriptLine_) + ": "
                                  : std::string();
    errors_ << "halvane-host: " << terminalText(place + text) << std::endl;
}

void ObservationLog::settingsFile(const std::optional<std::string>& path) {
    // A JSON reader finds the path in the "settings" key of the "loaded" object instead.
    if (format_ == OutputFormat::Json) return;
    std::lock_guard lock(mutex_);
    out_ << terminalText(path ? "settings file " + *path : "no settings file") << std::endl;
}

void ObservationLog::loaded(const std::string& displayName, const std::string& version,
                            const std::string& modulePath,
                            const std::optional<std::string>& settingsPath) {
    // "settings" is null without a settings file, so the key is there in both cases. The text
    // leaves the path out, as settingsFile() has a line for it.
    write("loaded",
          {{"name", jsonString(displayName)},
           {"version", jsonString(version)},
           {"module", jsonString(modulePath)},
           {"settings", settingsPath ? jsonString(*settingsPath) : "null"}},
          "loaded " + displayName + " " + version + " from " + modulePath);
}

void ObservationLog::unloaded(const std::optional<std::string>& displayName) {
    // A null name tells a program that there was no plugin to unload.
    write("unloaded", {{"name", displayName ? jsonString(*displayName) : "null"}},
          displayName ? "unloaded " + *displayName : "unloaded nothing: no plugin is loaded");
}

void ObservationLog::notice(const std::string& message) {
    write("notice", {{"message", jsonString(message)}}, message);
}

void ObservationLog::online(bool online) {
    write("online", {{"online", jsonBool(online)}},
          std::string("online ") + (online ? "on" : "off") + ": IsInOnlineGame answers " +
              (online ? "yes" : "no"));
}

void ObservationLog::windowOpened(const std::string& title) {
    // Opening and closing share the "window" kind, and "open" tells them apart; the title comes
    // only with opening. The literal "true" is a JSON value here, not a string.
    write("window", {{"open", "true"}, {"title", jsonString(title)}},
          "window open: the game's window " + jsonString(title) + " is open");
}

void ObservationLog::windowClosed() {
    write("window", {{"open", "false"}}, "window closed: the game's window is closed");
}

// `shown` is for the text output alone, while JSON gets the syntax and the help text as separate
// keys.
void ObservationLog::help(const std::string& syntax, const std::string& text,
                          const std::string& shown) {
    write("help", {{"syntax", jsonString(syntax)}, {"text", jsonString(text)}}, shown);
}

void ObservationLog::variable(const std::string& name, ValueKind kind, const std::string& value,
                              const std::optional<std::string>& clampedFrom) {
    Fields fields{{"name", jsonString(name)}, {"value", jsonValue(value, kind)}};
    std::string text = "cvar " + name + " = " + value;
    if (clampedFrom) {
        // Written by the same kind as the value, so that a program can compare the two: for a
        // number kept at 10 when 15 was given, "value" is 10 and "clamped-from" is 15, both
        // unquoted.
        fields.emplace_back("clamped-from", jsonValue(*clampedFrom, kind));
        text += " (clamped from " + *clampedFrom + ")";
    }
    write("cvar", fields, text);
}

void ObservationLog::variableListed(const pluginsdk::VariableInfo& info) {
    // Decided once, so that value and default follow the same rule.
    const ValueKind kind = valueKindOf(info);
    Fields fields{{"name", jsonString(info.name)},
                  {"value", jsonValue(info.value, kind)},
                  {"default", jsonValue(info.defaultValue, kind)},
                  {"description", jsonString(info.description)}};
    std::string text = "cvar " + info.name + " = " + info.value + " (default " + info.defaultValue;
    if (info.hasMin) {
        // A bound is a number already and needs no kind; its key appears only when the variable
        // has that bound.
        fields.emplace_back("min", pluginsdk::numberText(info.min));
        text += ", min " + pluginsdk::numberText(info.min);
    }
    if (info.hasMax) {
        fields.emplace_back("max", pluginsdk::numberText(info.max));
        text += ", max " + pluginsdk::numberText(info.max);
    }
    fields.emplace_back("saved", jsonBool(info.saveToConfig));
    text += info.saveToConfig ? ", saved) " : ") ";
    // Quoting sets the free text of the description apart from the fields before it.
    write("cvar", fields, text + jsonString(info.description));
}

void ObservationLog::event(const std::string& name) {
    write("event", {{"name", jsonString(name)}}, "event " + name);
}

void ObservationLog::onlineAsked(bool answer) {
    write("online-asked", {{"answer", jsonBool(answer)}},
          std::string("online-asked: the plugin asked whether the game is online; ") +
              (answer ? "yes" : "no"));
}

void ObservationLog::lookup(const std::string& title, bool found) {
    // The title is quoted in the text too, which keeps an empty title or one with spaces at its
    // ends visible.
    write("lookup", {{"title", jsonString(title)}, {"found", jsonBool(found)}},
          "lookup " + jsonString(title) + (found ? ": found" : ": not found"));
}

void ObservationLog::focusMessage() {
    write("focus-message", {}, "focus-message: the game's window received WM_SETFOCUS");
}

void ObservationLog::foreground() {
    write("foreground", {}, "foreground: the game's window is now the foreground window");
}

void ObservationLog::widget(const pluginsdk::PageWidget& widget) {
    write("widget",
          {{"kind", jsonString(pluginsdk::kindName(widget.kind))},
           {"label", jsonString(widget.label)},
           {"state", jsonBool(widget.state)}},
          "widget " + pluginsdk::describe(widget));
}

void ObservationLog::tooltip(const std::string& text) {
    write("tooltip", {{"text", jsonString(text)}}, "tooltip " + jsonString(text));
}

void ObservationLog::picture(const std::string& path) {
    write("picture", {{"path", jsonString(path)}},
          "picture of the settings page written to " + path);
}

void ObservationLog::pictureOnStandardOutput() {
    // No file: the path is null.
    write("picture", {{"path", "null"}}, "picture of the settings page written to standard output");
}

void ObservationLog::error(const std::string& message) {
    writeError({{"message", jsonString(message)}}, message, true);
}

void ObservationLog::settingsError(const std::string& path, int fileLine,
                                   const std::string& message) {
    Fields fields{{"file", jsonString(path)}};
    if (fileLine > 0) fields.emplace_back("file-line", std::to_string(fileLine));
    fields.emplace_back("message", jsonString(message));
    // The text names the place in the file, as a compiler's message does.
    writeError(fields, path + (fileLine > 0 ? ":" + std::to_string(fileLine) : "") + ": " + message,
               false);
}

void ObservationLog::waitingForLock(const std::string& lockPath) {
    const std::string text =
        "waiting for the lock on " + lockPath + " held by another halvane-host";
    // Takes the lock itself and calls writeJson() directly: a wait is no error, so JSON marks it
    // "waiting", but its text still belongs on the error stream, which write() does not use.
    std::lock_guard lock(mutex_);
    if (format_ == OutputFormat::Json) {
        writeJson("waiting", {{"file", jsonString(lockPath)}, {"message", jsonString(text)}});
        return;
    }
    errors_ << "halvane-host: " << terminalText(text) << std::endl;
}
