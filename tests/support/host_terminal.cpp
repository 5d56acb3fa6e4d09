#include "support/host_terminal.h"

#if defined(_WIN32)
#  include <stdexcept>

HostTerminal::HostTerminal(const std::vector<std::string>&,
                           const std::vector<std::pair<std::string, std::string>>&) {
    throw std::logic_error(NoTerminalHere);
}
HostTerminal::~HostTerminal() = default;
bool HostTerminal::type(const std::string&) {
    return false;
}
bool HostTerminal::waitFor(const std::string&) {
    return false;
}
bool HostTerminal::endInput() {
    return false;
}
bool HostTerminal::interrupt() {
    return false;
}
ProgramRun HostTerminal::finish() {
    return {};
}
bool HostTerminal::readSome(int) {
    return false;
}
bool HostTerminal::waitingForALine() const {
    return false;
}
bool HostTerminal::typeWhileWaiting(const std::string&) {
    return false;
}
#else

#  include <poll.h>
#  include <pty.h>
#  include <signal.h>
#  include <sys/wait.h>
#  include <termios.h>
#  include <unistd.h>
#  include <utmp.h>

#  include <cerrno>
#  include <chrono>
#  include <cstring>
#  include <map>

#  include "support/module_files.h"

extern char** environ;

namespace {

constexpr unsigned short Rows = 24;
constexpr unsigned short Columns = 80;
constexpr auto LongestWait = std::chrono::seconds(30);
constexpr int PollMilliseconds = 20;
const std::string Prompt = "> ";

// The test program's environment with `changes` made, as execve takes it.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Set after the inherited variables, so a change replaces the inherited value, and a later
    // change to the same name replaces an earlier one.
    for (const auto& [name, value] : changes) variables[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, so those strings must outlive them unchanged; the null at the
// end marks where execve stops.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Splits output into lines, a carriage return before a line feed left out.
std::vector<std::string> linesOf(const std::string& output) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : output) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    // Output that ends without a line feed still yields its last part: "a\r\nb" gives "a" and "b".
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

HostTerminal::HostTerminal(const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment) {
    winsize size{};
    size.ws_row = Rows;
    size.ws_col = Columns;
    int terminal = -1;
    if (openpty(&controller_, &terminal, nullptr, nullptr, &size) != 0) return;
    std::vector<std::string> words{besideTests(HALVANE_HOST_FILE)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // First in the list, so a TERM among the caller's variables wins.
    std::vector<std::pair<std::string, std::string>> variables{{"TERM", "xterm"}};
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<std::string> entries = environmentWith(variables);
    // Made before the fork: the child only starts the program.
    const std::vector<char*> argv = pointersTo(words);
    const std::vector<char*> envp = pointersTo(entries);
    child_ = fork();
    if (child_ == 0) {
        close(controller_);
        // Starts a session with the terminal as its controlling one and puts it on standard input,
        // output and error.
        login_tty(terminal);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and buffered output copied
        // from the test program.
        _exit(127);
    }
    // While this process held its own copy open, reading controller_ would not report that the
    // program had closed the terminal.
    close(terminal);
}

HostTerminal::~HostTerminal() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (controller_ >= 0) close(controller_);
}

bool HostTerminal::readSome(int milliseconds) {
    if (closed_ || controller_ < 0) return false;
    pollfd ready{controller_, POLLIN, 0};
    // A timeout is no end: true means only that the terminal isn't known to be closed, so callers
    // keep their own deadline.
    if (poll(&ready, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t got = read(controller_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) {
        closed_ = true;  // EIO once the program has closed the terminal
        return false;
    }
    written_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

bool HostTerminal::waitingForALine() const {
    termios settings{};
    // Line editing turns ICANON off while it reads a line itself; both ends share the settings, so
    // controller_ can show them.
    return tcgetattr(controller_, &settings) == 0 && (settings.c_lflag & ICANON) == 0;
}

bool HostTerminal::waitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    for (;;) {
        if (const std::size_t at = written_.find(text, seen_); at != std::string::npos) {
            // Moves past the match, so the same text can't satisfy a second wait.
            seen_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline || !readSome(PollMilliseconds))
            return false;
    }
}

bool HostTerminal::type(const std::string& keys) {
    // After a line, the next prompt comes after the new line that ends it: a prompt before that
    // one is editline drawing the line again (a line recalled, a list of completions).
    if (lineEntered_ && !waitFor("\n")) return false;
    if (!waitFor(Prompt)) return false;
    return typeWhileWaiting(keys);
}

bool HostTerminal::interrupt() {
    return typeWhileWaiting("\x03");
}

bool HostTerminal::typeWhileWaiting(const std::string& keys) {
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    while (!waitingForALine()) {
        if (std::chrono::steady_clock::now() > deadline || !readSome(PollMilliseconds))
            return false;
    }
    for (std::size_t at = 0; at < keys.size();) {
        const ssize_t written = write(controller_, keys.data() + at, keys.size() - at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += static_cast<std::size_t>(written);
    }
    lineEntered_ = keys.find_first_of("\r\n") != std::string::npos;
    return true;
}

bool HostTerminal::endInput() {
    return type("\x04");  // Ctrl-D
}

ProgramRun HostTerminal::finish() {
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    while (std::chrono::steady_clock::now() < deadline && readSome(PollMilliseconds)) {
    }
    ProgramRun run;
    run.output = written_;
    run.lines = linesOf(written_);
    int status = 0;
    // Only a closed terminal leads to the wait, since waitpid would block on a program still
    // running past the deadline.
    if (closed_ && child_ > 0 && waitpid(child_, &status, 0) == child_) {
        // Reaped, so the destructor must not signal an id the system may reuse.
        child_ = -1;
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

#endif
