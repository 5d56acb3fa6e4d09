// The host's console playing a fuzzed script with the Halvane module loaded, as halvane-host does,
// once with text output and once with JSON, each from a settings file that does not exist yet.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config_file.h"
#include "match_host.h"
#include "observation_log.h"
#include "pluginsdk/host/program_folder.h"
#include "pluginsdk/host/value_text.h"
#include "script_console.h"
#include "support/json_output.h"
#include "support/property.h"
#include "support/utf8.h"

namespace {

struct Played {
    std::vector<std::string> out;
    std::vector<std::string> errors;
    bool finished = false;
    bool settingsKept = false;
    std::size_t listingStart = 0;  // where, in `out`, the variables listed after the script begin
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A settings file of this process's own, in the build folder beside the program; gone at exit
// (an input that crashes the program leaves it for a look).
const std::filesystem::path& configPath() {
    static const std::filesystem::path folder = std::filesystem::path(pluginsdk::programFolder()) /
                                                ("host_console-" + std::to_string(getpid()));
    static const std::filesystem::path path = [] {
        std::filesystem::create_directories(folder);
        std::atexit([] { std::filesystem::remove_all(folder); });
        return folder / "config.cfg";
    }();
    return path;
}

// What halvane-host does with a script, its settings file new; then the variables listed.
Played play(const std::string& script, OutputFormat format) {
    std::filesystem::remove(configPath());
    std::ostringstream out;
    std::ostringstream errors;
    ObservationLog log(out, errors, format);
    Played played;
    try {
        MatchHost host(log, configPath().string(), HALVANE_MODULE_PATH);
        host.load();
        host.reportGameWindowInFront();
        host.saveChangedSettings();
        ScriptConsole console(host, log);
        std::istringstream input(script);
        played.finished = console.run(input);
        played.settingsKept = host.settingsKept();
        played.listingStart = linesOf(out.str()).size();
        host.listVariables();
    } catch (const std::exception& error) {
        require(false, std::string("the host plays any script without throwing: ") + error.what());
    }
    played.out = linesOf(out.str());
    played.errors = linesOf(errors.str());
    return played;
}

bool isSafeForATerminal(const std::string& line) {
    if (!isValidUtf8(line)) return false;
    for (const std::string& unit : unitsOf(line)) {
        const auto lead = static_cast<unsigned char>(unit[0]);
        if (lead < 0x20 || lead == 0x7F) return false;
        if (unit.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(unit[1]) <= 0x9F)
            return false;
    }
    return true;
}

const std::set<std::string>& observationKinds() {
    static const std::set<std::string> kinds{
        "loaded", "unloaded",      "cvar",       "event",  "online-asked", "online", "window",
        "lookup", "focus-message", "foreground", "widget", "tooltip",      "help",   "error"};
    return kinds;
}

int scriptLineCount(const std::string& script) {
    return static_cast<int>(linesOf(script).size());
}

// Every line a JSON object of a known kind; a script that stops does so at its one script error,
// which names one of its lines.
std::vector<JsonObject> checkJson(const Played& played, const std::string& script) {
    require(played.errors.empty(), "JSON output goes to standard output alone");
    std::vector<JsonObject> objects;
    int scriptErrors = 0;
    for (std::size_t i = 0; i < played.out.size(); ++i) {
        const auto object = parseJsonObject(played.out[i]);
        require(object.has_value(), "every JSON line is one JSON object: " + played.out[i]);
        const auto what = valueOf(*object, "what");
        require(what && observationKinds().count(*what), "every JSON line says what it is");
        if (*what == "error" && !valueOf(*object, "file")) {
            ++scriptErrors;
            const int line = std::stoi(valueOf(*object, "line").value_or("0"));
            require(line >= 1 && line <= scriptLineCount(script),
                    "a script error names a line of the script");
            require(i + 1 == played.listingStart, "the script stops at its error");
        }
        objects.push_back(*object);
    }
    require(scriptErrors == (played.finished ? 0 : 1),
            "a script stops exactly when one of its lines is reported");
    return objects;
}

// Whether a JSON value is the console's text `text`: the text itself, or the number it writes.
bool holdsValue(const nlohmann::ordered_json& value, const std::string& text) {
    if (value.is_string()) return value.get<std::string>() == text;
    const std::optional<double> number = pluginsdk::parseNumber(text);
    return value.is_number() && number && *number == value.get<double>();
}

// When the settings were kept, the file holds every saved variable that left its default, and
// each saved variable it names with the value the console has.
void checkSettingsFile(const Played& played, const std::vector<JsonObject>& objects) {
    if (!played.settingsKept) return;
    std::map<std::string, std::string> saved;
    for (const ConfigEntry& entry : readConfig(configPath().string()).entries)
        saved[entry.name] = entry.value;
    for (std::size_t i = played.listingStart; i < objects.size(); ++i) {
        const JsonObject& listed = objects[i];
        if (valueOf(listed, "saved") != "true") continue;
        const std::string name = valueOf(listed, "name").value_or("");
        const auto inFile = saved.find(name);
        if (inFile != saved.end()) {
            require(holdsValue(listed["value"], inFile->second),
                    "the settings file has a variable's value: " + name);
        } else {
            require(listed["value"] == listed["default"],
                    "a variable that left its default is in the settings file: " + name);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const Played text = play(script, OutputFormat::Text);
    for (const std::vector<std::string>* lines : {&text.out, &text.errors}) {
        for (const std::string& line : *lines)
            require(isSafeForATerminal(line), "text output is safe for a terminal: " + line);
    }
    const Played json = play(script, OutputFormat::Json);
    const std::vector<JsonObject> objects = checkJson(json, script);
    require(text.finished == json.finished, "both outputs play the script alike");
    require(text.out.size() + text.errors.size() == json.out.size(),
            "both outputs report the same observations");
    checkSettingsFile(json, objects);
    return 0;
}
