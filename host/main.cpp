// halvane-host: loads a plugin module as the mod host does and plays a match with it from a script.
#include <iostream>
#include <optional>

#include "command_line.h"
#include "config_file.h"
#include "host_version.h"
#include "match_host.h"
#include "observation_log.h"
#include "pluginsdk/host/program_folder.h"
#include "script_console.h"
#include "script_input.h"

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int BadUsage = 2;
constexpr int SettingsNotKept = 3;

int play(const HostOptions& options) {
    ObservationLog log(std::cout, std::cerr,
                       options.json ? OutputFormat::Json : OutputFormat::Text);
    std::optional<std::string> configPath;
    if (!options.noConfig) {
        configPath = options.configPath ? options.configPath : defaultConfigPath();
        if (!configPath) log.error("no configuration folder is known; the settings are not kept");
    }
    std::optional<ScriptInput> script;
    try {
        script.emplace(options.scriptPath);
    } catch (const std::exception& error) {
        log.error(error.what());
        return Failure;
    }
    try {
        MatchHost host(log, configPath,
                       options.modulePath ? *options.modulePath
                                          : pluginsdk::programFolder() + "/" + HALVANE_MODULE_FILE);
        host.load();
        host.reportGameWindowInFront();
        host.saveChangedSettings();
        ScriptConsole console(host, log);
        if (script->interactive()) {
            // A player at a terminal corrects a typo and goes on.
            console.converse(script->stream(), std::cerr);
        } else if (!console.run(script->stream())) {
            return Failure;
        }
        if (options.screenshotPath) host.savePicture(*options.screenshotPath, options.hoverLabel);
        if (!host.settingsKept()) return SettingsNotKept;
    } catch (const std::exception& error) {
        log.error(error.what());
        return Failure;
    }
    return Success;
}

}  // namespace

int main(int argc, char* argv[]) {
    HostOptions options;
    try {
        options = parseCommandLine(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "halvane-host: " << error.what() << "\n"
                  << "Try halvane-host --help.\n";
        return BadUsage;
    }
    if (options.help) {
        std::cout << usageText();
        return Success;
    }
    if (options.version) {
        std::cout << "halvane-host " << HostVersion << "\n";
        return Success;
    }
    return play(options);
}
