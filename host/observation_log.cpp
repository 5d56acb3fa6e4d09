/*
 * Formats what the host observed as single lines and puts them on the output stream. A public
 * method prepares both forms of its observation, a list of JSON fields and a sentence for a
 * reader, and hands them to write(), which picks one by the format given at construction. Faults
 * and waits for a lock split by format before that: as JSON they join the other objects on the
 * output stream, so a program reads one stream in order, and as text they go through writeError()
 * to the error stream. One mutex guards both streams.
 */
#include "observation_log.h"

#include <cstdio>

#include "printable_text.h"
#include "pluginsdk/host/value_text.h"

namespace {

// Yields a bare JSON literal, since write() puts field values out without quoting them.
std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Both streams are kept by reference, so they must outlive the log.
ObservationLog::ObservationLog(std::ostream& out, std::ostream& errors, OutputFormat format)
    : out_(out), errors_(errors), format_(format) {}

void ObservationLog::write(const std::string& what, const Fields& fields, const std::string& text) {
    // Held for the whole line, so that lines from the game thread and the render thread cannot
    // mix. The mutex is not recursive: nothing that holds it may call write() or writeError().
    std::lock_guard lock(mutex_);
    if (format_ == OutputFormat::Text) {
        out_ << terminalText(text) << std::endl;
        return;
    }
    out_ << "{\"what\":" << jsonString(what);
    // Keys are quoted here but values are not: a caller passes a value that is already valid JSON,
    // from jsonString(), jsonBool() or a number's text. A raw string here would break the object.
    for (const auto& [key, value] : fields) out_ << ',' << jsonString(key) << ':' << value;
    out_ << '}' << std::endl;
}

void ObservationLog::loaded(const std::string& displayName, const std::string& version,
                            const std::string& modulePath) {
    write("loaded",
          {{"name", jsonString(displayName)},
           {"version", jsonString(version)},
           {"module", jsonString(modulePath)}},
          "loaded " + displayName + " " + version + " from " + modulePath);
}

void ObservationLog::variable(const std::string& name, const std::string& value,
                              const std::optional<std::string>& clampedFrom) {
    Fields fields{{"name", jsonString(name)}, {"value", jsonString(value)}};
    std::string text = "cvar " + name + " = " + value;
    // With name "speed", value "10" and clampedFrom "15" the text is "cvar speed = 10 (clamped
    // from 15)". Without clampedFrom the JSON key is left out rather than set to null.
    if (clampedFrom) {
        fields.emplace_back("clamped-from", jsonString(*clampedFrom));
        text += " (clamped from " + *clampedFrom + ")";
    }
    write("cvar", fields, text);
}

void ObservationLog::variableListed(const pluginsdk::VariableInfo& info) {
    Fields fields{{"name", jsonString(info.name)},
                  {"value", jsonString(info.value)},
                  {"default", jsonString(info.defaultValue)},
                  {"description", jsonString(info.description)}};
    std::string text = "cvar " + info.name + " = " + info.value + " (default " + info.defaultValue;
    // The console's own spelling of a number is a JSON number too.
    if (info.hasMin) {
        // Bounds are written unquoted, while value and default stay JSON strings. A bound the
        // variable does not have leaves no key behind.
        fields.emplace_back("min", pluginsdk::numberText(info.min));
        text += ", min " + pluginsdk::numberText(info.min);
    }
    if (info.hasMax) {
        fields.emplace_back("max", pluginsdk::numberText(info.max));
        text += ", max " + pluginsdk::numberText(info.max);
    }
    fields.emplace_back("saved", jsonBool(info.saveToConfig));
    // Both branches close the parenthesis opened before "default".
    text += info.saveToConfig ? ", saved) " : ") ";
    // The description is quoted in the text as well, so that a reader sees where it begins and
    // ends.
    write("cvar", fields, text + jsonString(info.description));
}

void ObservationLog::event(const std::string& name) {
    write("event", {{"name", jsonString(name)}}, "event " + name);
}

void ObservationLog::onlineAsked(bool answer) {
    // The std::string is needed because two character pointers cannot be joined with +.
    write("online-asked", {{"answer", jsonBool(answer)}},
          std::string("online-asked: the plugin asked whether the game is online; ") +
              (answer ? "yes" : "no"));
}

void ObservationLog::lookup(const std::string& title, bool found) {
    write("lookup", {{"title", jsonString(title)}, {"found", jsonBool(found)}},
          "lookup " + jsonString(title) + (found ? ": found" : ": not found"));
}

void ObservationLog::focusMessage() {
    // With no fields, the JSON object holds "what" alone.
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

void ObservationLog::error(int line, const std::string& message) {
    if (format_ == OutputFormat::Json) {
        write("error", {{"line", std::to_string(line)}, {"message", jsonString(message)}}, "");
        return;
    }
    writeError((line > 0 ? "line " + std::to_string(line) + ": " : "") + message);
}

void ObservationLog::settingsError(const std::string& path, int line, const std::string& message) {
    if (format_ == OutputFormat::Json) {
        write("error",
              {{"line", std::to_string(line)},
               {"file", jsonString(path)},
               {"message", jsonString(message)}},
              "");
        return;
    }
    writeError(path + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message);
}

void ObservationLog::waitingForLock(const std::string& lockPath) {
    // Built once, because the JSON "message" and the text line carry the same sentence.
    const std::string text =
        "waiting for the lock on " + lockPath + " held by another halvane-host";
    if (format_ == OutputFormat::Json) {
        write("waiting", {{"file", jsonString(lockPath)}, {"message", jsonString(text)}}, "");
        return;
    }
    writeError(text);
}

void ObservationLog::writeError(const std::string& text) {
    // The same mutex as in write(), although the stream is another one: both may end up on one
    // terminal.
    std::lock_guard lock(mutex_);
    errors_ << "halvane-host: " << terminalText(text) << std::endl;
}

void ObservationLog::note(const std::string& text) {
    // JSON output gets nothing, so a program never meets a "note" object.
    if (format_ == OutputFormat::Text) write("note", {}, text);
}
