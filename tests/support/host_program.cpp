#include "support/host_program.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "pluginsdk/host/native_path.h"
#include "support/module_files.h"

#if !defined(_WIN32)
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace {

// A POSIX shell takes no escapes inside single quotes, so a quote closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& argument) {
#if defined(_WIN32)
    return "\"" + argument + "\"";
#else
    std::string out = "'";
    for (char c : argument) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
#endif
}

void setVariable(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
    // An empty value removes the variable.
    _wputenv(pluginsdk::wideFromUtf8(name + "=" + value.value_or("")).c_str());
#else
    // On POSIX a variable set to nothing differs from one that is not set, so restoring needs both
    // cases.
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
#endif
}

std::optional<std::string> variable(const std::string& name) {
#if defined(_WIN32)
    const wchar_t* value = _wgetenv(pluginsdk::wideFromUtf8(name).c_str());
    return value ? std::optional<std::string>(pluginsdk::utf8FromWide(value)) : std::nullopt;
#else
    // Copied at once, because a later change to the environment may overwrite the memory behind
    // the pointer.
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
#endif
}

#if !defined(_WIN32)
// Runs the command after it with a tmpfs of its own on /dev, in a mount namespace of its own.
const std::string DevicesOfItsOwn =
    "unshare --mount --propagation private sh -c '"
    "mount -t tmpfs -o mode=755 devices /dev && mknod -m 666 /dev/null c 1 3 && "
    "ln -s /proc/self/fd /dev/fd && ln -s /proc/self/fd/0 /dev/stdin && "
    "ln -s /proc/self/fd/1 /dev/stdout && ln -s /proc/self/fd/2 /dev/stderr && "
    "exec \"$0\" \"$@\"' ";
#endif

// Collects output into lines, a carriage return before a line feed left out.
class LineCollector {
public:
    void add(char c) {
        if (c == '\n') {
            if (!line_.empty() && line_.back() == '\r') line_.pop_back();
            lines_.push_back(line_);
            line_.clear();
        } else {
            line_ += c;
        }
    }
    std::vector<std::string> finish() {
        // Keeps a last line that no line feed ended. The lines are moved out, so call this once,
        // after the last character.
        if (!line_.empty()) lines_.push_back(line_);
        return std::move(lines_);
    }

private:
    std::string line_;
    std::vector<std::string> lines_;
};

}  // namespace

const char* configFolderVariable() {
#if defined(_WIN32)
    return "APPDATA";
#else
    return "XDG_CONFIG_HOME";
#endif
}

std::vector<std::pair<std::string, std::string>> noConfigurationFolder() {
#if defined(_WIN32)
    return {{"APPDATA", ""}};
#else
    // Both are emptied, since by the XDG rule an empty XDG_CONFIG_HOME means a folder under HOME.
    return {{"XDG_CONFIG_HOME", ""}, {"HOME", ""}};
#endif
}

ProgramRun runHostProgram(const std::vector<std::string>& arguments, const std::string& inputPath,
                          const std::vector<std::pair<std::string, std::string>>& environment) {
    HostRunOptions options;
    options.inputPath = inputPath;
    options.environment = environment;
    return runHostProgram(arguments, options);
}

ProgramRun runHostProgram(const std::vector<std::string>& arguments,
                          const HostRunOptions& options) {
    std::string command;
#if defined(_WIN32)
    if (!options.workingFolder.empty())
        command += "cd /d " + quoted(options.workingFolder) + " && ";
#else
    if (!options.workingFolder.empty()) command += "cd " + quoted(options.workingFolder) + " && ";
    // An ignored signal stays ignored in the program, which then sees the failed write.
    if (options.tinyFileSizeLimit) command += "ulimit -f 1 && trap '' XFSZ && ";
    if (options.memoryLimitKiB > 0)
        command += "ulimit -v " + std::to_string(options.memoryLimitKiB) + " && ";
    if (options.devicesOfItsOwn) command += DevicesOfItsOwn;
    if (options.permissionsHold && geteuid() == 0)
        command += "setpriv --bounding-set=-dac_override,-dac_read_search ";
#endif
    command += quoted(besideTests(HALVANE_HOST_FILE));
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    if (!options.inputPath.empty()) command += " < " + quoted(options.inputPath);
    if (options.inputClosed) command += " <&-";
    // Standard error joins the pipe before standard output leaves it.
    if (options.errorsToo) command += " 2>&1";
    if (!options.errorsPath.empty())
        command += (options.appendErrors ? " 2>> " : " 2> ") + quoted(options.errorsPath);
    if (!options.outputPath.empty())
        command += (options.appendOutput ? " >> " : " > ") + quoted(options.outputPath);
    if (options.outputClosed) command += " >&-";
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd.exe drops the outer quotes
#endif

    std::vector<std::pair<std::string, std::optional<std::string>>> previous;
    for (const auto& [name, value] : options.environment) {
        previous.emplace_back(name, variable(name));
        setVariable(name, value);
    }
#if defined(_WIN32)
    // In UTF-16, so that paths outside the code page reach the program.
    std::FILE* output = _wpopen(pluginsdk::wideFromUtf8(command).c_str(), L"rb");
#else
    std::FILE* output = popen(command.c_str(), "r");
#endif
    ProgramRun run;
    if (output) {
        LineCollector lines;
        for (int c; (c = std::fgetc(output)) != EOF;) {
            lines.add(static_cast<char>(c));
            run.output += static_cast<char>(c);
        }
        run.lines = lines.finish();
#if defined(_WIN32)
        run.exitStatus = _pclose(output);
#else
        const int status = pclose(output);
        // A program a signal ended gives 128 and the signal's number, as a shell says it.
        run.exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                               : -1;
#endif
    }
    for (const auto& [name, value] : previous) setVariable(name, value);
    return run;
}
