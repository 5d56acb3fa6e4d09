#include "support/host_program.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "support/module_files.h"

#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

namespace {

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
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
#endif
}

std::optional<std::string> variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

const char* configFolderVariable() {
#if defined(_WIN32)
    return "APPDATA";
#else
    return "XDG_CONFIG_HOME";
#endif
}

ProgramRun runHostProgram(const std::vector<std::string>& arguments, const std::string& inputPath,
                          const std::vector<std::pair<std::string, std::string>>& environment) {
    std::string command = quoted(besideTests(HALVANE_HOST_FILE));
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    if (!inputPath.empty()) command += " < " + quoted(inputPath);
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd.exe drops the outer quotes
#endif

    std::vector<std::pair<std::string, std::optional<std::string>>> previous;
    for (const auto& [name, value] : environment) {
        previous.emplace_back(name, variable(name));
        setVariable(name, value);
    }
#if defined(_WIN32)
    std::FILE* output = _popen(command.c_str(), "r");
#else
    std::FILE* output = popen(command.c_str(), "r");
#endif
    ProgramRun run;
    if (output) {
        std::string line;
        for (int c; (c = std::fgetc(output)) != EOF;) {
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                run.lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        if (!line.empty()) run.lines.push_back(line);
#if defined(_WIN32)
        run.exitStatus = _pclose(output);
#else
        const int status = pclose(output);
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }
    for (const auto& [name, value] : previous) setVariable(name, value);
    return run;
}
