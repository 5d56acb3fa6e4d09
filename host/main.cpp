// halvane-host: loads a plugin module as the mod host does and plays a match with it from a script.
#include <iostream>
#include <optional>
#include <ostream>

#include "checked_output.h"
#include "crash_report.h"
#include "command_line.h"
#include "config_file.h"
#include "host_version.h"
#include "match_host.h"
#include "module_beside_program.h"
#include "observation_log.h"
#include "pluginsdk/host/plugin_error.h"
#include "script_console.h"
#include "script_input.h"
#include "standard_streams.h"
#include "terminal_console.h"
#include "termination_signals.h"

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int BadUsage = 2;
// The match was played through, but its settings had nowhere to go, could not be read or could not
// be saved; any harder error gives Failure instead.
constexpr int SettingsNotKept = 3;

int play(const HostOptions& options, const StandardStreams& streams, std::ostream& out) {
    // A picture on standard output has it to itself; the run's lines go to standard error.
    const bool pictureOnOutput = options.screenshotPath == StandardStreamName;
    ObservationLog log(pictureOnOutput ? std::cerr : out, std::cerr,
                       options.json ? OutputFormat::Json : OutputFormat::Text);
    std::optional<std::string> configPath;
    // This flag moves from true to false and not back: a missing folder clears it here, and the
    // host's own answer can clear it after the match.
    bool settingsKept = true;
    if (!options.noConfig) {
        // An explicit path wins over the default one. With noConfig neither is looked up, so
        // configPath stays empty and no error is logged for it.
        configPath = options.configPath ? options.configPath : defaultConfigPath();
        if (!configPath) {
            log.error("no configuration folder is known; the settings are not kept");
            settingsKept = false;
        }
    }
    log.settingsFile(configPath);
    std::optional<ScriptInput> script;
    try {
        // Opened before the host exists, so a script that cannot be opened ends the run before the
        // module is loaded.
        script.emplace(options.scriptPath, streams.inputClosed);
    } catch (const std::exception& error) {
        log.error(error.what());
        return Failure;
    }
    try {
        // Declared inside the try block, so on an exception the host is destroyed before the
        // handler logs the error. The log and the script are declared outside and outlive it.
        MatchHost host(log, configPath,
                       options.modulePath ? *options.modulePath : halvaneModuleBesideProgram());
        host.load();
        // These two steps also follow each command; here they pick up what load() itself caused,
        // before the first line of the script.
        host.reportGameWindowInFront();
        host.saveChangedSettings();
        ScriptConsole console(host, log);
        // A player at a terminal corrects a typo and goes on.
        const bool played =
            script->interactive()
                ? converseAtTerminal(
                      console, host, script->stream(),
                      configPath ? std::optional(historyPathBeside(*configPath)) : std::nullopt)
                : console.run(script->stream());
        if (!played) return Failure;
        // The picture has to come before unload(), which clears the page; drawing after it would
        // end in a CommandError.
        if (pictureOnOutput)
            host.writePicture(out, options.hoverLabel);
        else if (options.screenshotPath)
            host.savePicture(*options.screenshotPath, options.hoverLabel);
        // Here, not in a destructor, so that an error the plugin raises while unloading is heard.
        host.unload();
        if (!host.settingsKept()) settingsKept = false;
    } catch (const std::exception& error) {
        log.error(error.what());
        return Failure;
    } catch (...) {
        // A plugin can throw a value that is not a std::exception, which has no what() to log.
        log.error(pluginsdk::NoStdExceptionText);
        return Failure;
    }
    return settingsKept ? Success : SettingsNotKept;
}

int runProgram(int argc, char* argv[], const StandardStreams& streams, CheckedOutput& output) {
    std::ostream& out = output.stream();
    HostOptions options;
    try {
        const std::vector<std::string> arguments = programArguments(argc, argv);
        std::vector<const char*> words;
        // The pointers borrow from the strings in arguments, so that vector must stay alive and
        // unchanged until the parse returns.
        for (const std::string& argument : arguments) words.push_back(argument.c_str());
        options = parseCommandLine(static_cast<int>(words.size()), words.data());
    } catch (const UsageError& error) {
        std::cerr << "halvane-host: " << error.what() << "\n"
                  << "Try halvane-host --help.\n";
        return BadUsage;
    }
    if (options.help) {
        out << usageText();
        return Success;
    }
    if (options.version) {
        out << "halvane-host " << HostVersion << "\n";
        return Success;
    }
    // Every line of standard output is JSON, whatever the plugin prints.
    if (options.json) output.keepApart();
    return play(options, streams, out);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Comes first because its result tells both the output and the script input whether their
    // stream had been closed.
    const StandardStreams streams = openClosedStandardStreams();
    deferTerminationDuringSaves();
    reportCrashes();
    CheckedOutput output(streams.outputClosed);
    const int status = runProgram(argc, argv, streams, output);
    // A failed write overrides the status of the run: a match that ended with 0 or 3 still exits
    // with 1 when its output was not written.
    if (const std::optional<std::string> failure = output.finish()) {
        std::cerr << "halvane-host: cannot write the output: " << *failure << std::endl;
        return Failure;
    }
    return status;
}
