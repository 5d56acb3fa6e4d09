/*
 * Turns the program's arguments into a HostOptions, or a UsageError that says what is wrong.
 * describeOptions is the single description of the options: parseCommandLine parses with it and
 * usageText prints help from it, so the two cannot drift apart. CLI11 writes raw values into a
 * GivenValues, and parseCommandLine then decides which were given, checks them and moves them into
 * the optional fields. programArguments supplies the UTF-8 arguments, program name first, as
 * parseCommandLine expects them.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <vector>

#include "command_line_rules.h"
#include "config_file.h"
#include "host_commands.h"
#include "pluginsdk/host/native_path.h"
#include "script_input.h"
#include "whole_file.h"

#if defined(_WIN32)
#  include <windows.h>
#  include <shellapi.h>
#endif

namespace {

// A module named without a folder is a file in the current folder, never a name for the system's
// library search.
std::string asFilePath(const std::string& module) {
#if defined(_WIN32)
    // LoadLibrary searches for a relative path as it does for a bare name; a full path names one
    // file.
    const std::filesystem::path path = pluginsdk::pathFromUtf8(module);
    return path.is_relative() ? pluginsdk::utf8FromPath(std::filesystem::absolute(path)) : module;
#else
    // dlopen searches the library folders for a name without a slash, so "mod.so" becomes
    // "./mod.so", while "lib/mod.so" already is a path and stays as it is.
    return module.find('/') == std::string::npos ? "./" + module : module;
#endif
}

constexpr const char* Synopsis =
    R"(usage: halvane-host [--module PATH] [--config FILE | --no-config] [--json]
                   [--screenshot FILE.png [--hover LABEL]] [--] [SCRIPT]
)";

constexpr const char* Description =
    "Loads a plugin module as the mod host does, plays a match from SCRIPT (or standard input)\n"
    "and prints what the host observed, one line each.\n";

// The limits and the command list come from the constants and the function the host itself
// declares, so a changed limit shows up here without an edit.
std::string footerText() {
    return "An option's value follows it or an \"=\" (--config=FILE); after \"--\" every\n"
           "argument is the script, one whose name starts with \"-\" too; \"-\" alone is\n"
           "standard input there as before it, ./- a file of that name.\n\n"
           "Script commands, one a line (# starts a comment, \"double quotes\" make one word):\n" +
           commandHelpText() +
           "\nA script stops at the first line the host cannot carry out; on a terminal, the host\n"
           "reports it and reads the next line. A script line may hold at most " +
           std::to_string(MostScriptLineBytes) + " bytes,\na settings file " +
           std::to_string(MostSettingsFileBytes) +
           ".\n"
           "Exit status: 0 all went well, 1 a script line, reading the script, the module, the\n"
           "picture or writing the output failed, 2 a command line the host cannot follow, 3 the\n"
           "settings could not be kept.";
}

// The host's options on `app`, their values kept in `options` and `given`.
struct GivenValues {
    // An empty string here means either "not given" or "given empty"; only app.count() tells them
    // apart.
    std::string module;
    std::string config;
    std::string screenshot;
    std::string hover;
    std::string script;
};

// The app keeps references into `options` and `given` and fills them while parsing, so both must
// outlive the parse.
void describeOptions(CLI::App& app, HostOptions& options, GivenValues& given) {
    // This comes first because CLI11 copies its option defaults into an option when it is added;
    // an option added earlier would miss the rules.
    followCommandLineRules(app, Synopsis);
    app.description(Description);
    app.add_option("SCRIPT", given.script, "the match script (default, and -: standard input)")
        ->type_name("");
    app.add_option("--module", given.module,
                   "the module file to load; a name without a folder is a file in\n"
                   "the current folder (default: the Halvane module beside this program)")
        ->type_name("PATH");
    app.add_option("--config", given.config,
                   "the settings file (default: halvane-host/config.cfg in the user's\n"
                   "configuration folder)")
        ->type_name("FILE");
    app.add_flag("--no-config", options.noConfig, "neither read nor write a settings file");
    app.add_flag("--json", options.json,
                 "print JSON objects, one a line, each with a \"what\" key");
    app.add_option("--screenshot", given.screenshot,
                   "after the script, write a PNG picture of the settings page;\n"
                   "-: to standard output, and the run's lines to standard error")
        ->type_name("FILE");
    app.add_option("--hover", given.hover,
                   "with the mouse over this widget of the page, so its tooltip shows")
        ->type_name("LABEL");
    app.add_flag("--version", options.version, "the program's name and version");
    app.footer(footerText());
}

}  // namespace

HostOptions parseCommandLine(int argc, const char* const argv[]) {
    HostOptions options;
    GivenValues given;
    CLI::App app;
    describeOptions(app, options, given);
    // Skips the program's name; with argc 0 there is no name to skip and the range is empty.
    const ParsedArguments parsed =
        parseArguments(app, std::vector<std::string>(argc > 0 ? argv + 1 : argv, argv + argc));
    options.help = parsed.help;
    // Help wins over the checks below: "--help --hover X" shows the help although --screenshot is
    // absent.
    if (options.help) return options;
    // SCRIPT takes the first positional argument, so for "a.txt b.txt" given.script is "a.txt" and
    // the surplus starts with "b.txt".
    if (!parsed.surplus.empty()) {
        throw UsageError("one script at a time, not " + echoed(given.script) + " and " +
                         echoed(parsed.surplus.front()));
    }
    // A path option's value, which may not be empty; "-" only where a stream can stand.
    const auto path = [&](const char* name, const std::string& value,
                          bool streamToo) -> std::optional<std::string> {
        // The count, not the text, decides: an absent option gives nullopt, while "--config="
        // arrives as an empty value and is refused on the next line.
        if (app.count(name) == 0) return std::nullopt;
        if (value.empty()) throw UsageError(std::string(name) + " needs a path, not an empty text");
        if (value == StandardStreamName && !streamToo) {
            throw UsageError(std::string(name) + " needs a file, not \"-\": it cannot be " +
                             "standard input or output (./- is a file named \"-\")");
        }
        return value;
    };
    // The check runs on the value as typed; asFilePath first would turn "-" into "./-" and hide it
    // from the check.
    if (const auto module = path("--module", given.module, false))
        options.modulePath = asFilePath(*module);
    options.configPath = path("--config", given.config, false);
    // A settings file is read and replaced whole; a descriptor (a log, a terminal) is neither.
    if (options.configPath && namesADescriptor(*options.configPath))
        throw UsageError("--config " + echoed(*options.configPath) +
                         " names an open descriptor, not a settings file");
    // The one path option that may be "-"; it is kept as given, to stand for standard output.
    options.screenshotPath = path("--screenshot", given.screenshot, true);
    // An empty label still counts as given, so "--hover=" without --screenshot is refused below
    // too.
    if (app.count("--hover") > 0) options.hoverLabel = given.hover;
    // "-" leaves scriptPath unset, just as no SCRIPT does, so both mean standard input; "./-" is
    // kept as a path.
    if (app.count("SCRIPT") > 0 && given.script != StandardStreamName)
        options.scriptPath = given.script;
    // configPath is set only when --config was given, never to a default, so this sees what the
    // user typed.
    if (options.noConfig && options.configPath)
        throw UsageError("--config and --no-config exclude each other");
    if (options.hoverLabel && !options.screenshotPath)
        throw UsageError("--hover needs --screenshot");
    return options;
}

// Builds an app of its own just for the text; the values bound to it are never filled, as nothing
// is parsed.
std::string usageText() {
    HostOptions options;
    GivenValues given;
    CLI::App app;
    describeOptions(app, options, given);
    return app.help();
}

std::vector<std::string> programArguments(int argc, char* argv[]) {
#if defined(_WIN32)
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the split fails, the pointer is null and the function falls through to argv.
    if (wide) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) arguments.push_back(pluginsdk::utf8FromWide(wide[i]));
        // CommandLineToArgvW returns one block that holds the pointers and their texts, so a
        // single LocalFree ends it, after every argument has been converted.
        LocalFree(wide);
        return arguments;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}
