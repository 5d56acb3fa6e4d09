#include "command_line.h"

#include <filesystem>
#include <vector>

#include "config_file.h"
#include "host_commands.h"
#include "pluginsdk/host/native_path.h"
#include "script_input.h"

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
    return module.find('/') == std::string::npos ? "./" + module : module;
#endif
}

}  // namespace

std::vector<std::string> programArguments(int argc, char* argv[]) {
#if defined(_WIN32)
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) arguments.push_back(pluginsdk::utf8FromWide(wide[i]));
        LocalFree(wide);
        return arguments;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

HostOptions parseCommandLine(int argc, const char* const argv[]) {
    HostOptions options;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= arguments.size()) throw UsageError(argument + " needs a value");
            return arguments[++i];
        };
        auto path = [&]() -> std::string {
            std::string given = value();
            if (given.empty()) throw UsageError(argument + " needs a path, not an empty text");
            return given;
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--module") {
            options.modulePath = asFilePath(path());
        } else if (argument == "--config") {
            options.configPath = path();
        } else if (argument == "--no-config") {
            options.noConfig = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--screenshot") {
            options.screenshotPath = path();
        } else if (argument == "--hover") {
            options.hoverLabel = value();
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw UsageError("unknown option " + argument);
        } else if (options.scriptPath) {
            throw UsageError("one script at a time, not " + *options.scriptPath + " and " +
                             argument);
        } else {
            options.scriptPath = argument;
        }
    }
    if (options.noConfig && options.configPath)
        throw UsageError("--config and --no-config exclude each other");
    if (options.hoverLabel && !options.screenshotPath)
        throw UsageError("--hover needs --screenshot");
    return options;
}

std::string usageText() {
    return R"(Usage: halvane-host [--module PATH] [--config FILE | --no-config] [--json]
                    [--screenshot FILE.png [--hover LABEL]] [SCRIPT]

Loads a plugin module as the mod host does, plays a match from SCRIPT (or standard input) and
prints what the host observed, one line each.

  --module PATH        the module file to load; a name without a folder is a file in the
                       current folder (default: the Halvane module beside this program)
  --config FILE        the settings file (default: halvane-host/config.cfg in the user's
                       configuration folder)
  --no-config          neither read nor write a settings file
  --json               print JSON objects, one a line, each with a "what" key
  --screenshot FILE    after the script, write a PNG picture of the settings page
  --hover LABEL        with the mouse over this widget of the page, so its tooltip shows
  --help, --version

Script commands, one a line (# starts a comment, "double quotes" make one word):
)" + commandHelpText() +
           R"(
A script stops at the first line the host cannot carry out; on a terminal, the host reports it
and reads the next line. A script line may hold at most )" +
           std::to_string(MostScriptLineBytes) + R"( bytes, a settings file )" +
           std::to_string(MostSettingsFileBytes) + R"(.
Exit status: 0 all went well, 1 a script line, reading the script, the module, the picture or
writing the output failed, 2 a command line the host cannot follow, 3 the settings could not be
kept.
)";
}
