#include "check_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "report.h"

// POSIX leaves this declaration to the program; passing it on gives the child this process's
// environment.
extern char** environ;

namespace validate {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* ThisProgram = "/proc/self/exe";
// Names, in a check's process, the descriptor of the program's own lines.
constexpr const char* StreamVariable = "HALVANE_VALIDATE_CHECK_STREAM";
// How often the reading looks whether the check's process has ended.
constexpr int EndLookMilliseconds = 50;
constexpr int CannotStart = 127;
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGPIPE};

// The check's process while one runs, for the signal handlers.
std::atomic<pid_t> runningCheck{0};

bool startsWith(const std::string& text, const std::string& start) {
    // compare() stops at the text's end, so a text shorter than `start` is merely unequal.
    return text.compare(0, start.size(), start) == 0;
}

std::string signalText(int number) {
    const char* name = strsignal(number);
    return "signal " + std::to_string(number) + (name ? " (" + std::string(name) + ")" : "");
}

// Milliseconds left until `deadline`, never below zero.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1000 * 1000)) : 0;
}

void endWithTheCheck(int number) {
    const int saved = errno;
    if (const pid_t child = runningCheck.load(); child > 0) {
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    // Blocked while this handler runs, the signal ends the program once it returns.
    signal(number, SIG_DFL);
    raise(number);
    errno = saved;
}

// The lines of one stream, read without blocking: each cut at the bounds' longest line, none shown
// past their most bytes; the bytes left out are counted.
class LineReader {
public:
    LineReader(int descriptor, const OutputBounds& bounds,
               std::function<void(const std::string&)> line)
        : descriptor_(descriptor), bounds_(bounds), line_(std::move(line)) {}
    ~LineReader() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    int descriptor() const { return descriptor_; }

    // Reads what is there now, at most `reads` times; closes the stream at its end.
    void readSome(int reads) {
        for (int i = 0; i < reads && descriptor_ >= 0; ++i) {
            char buffer[4096];
            const ssize_t got = read(descriptor_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (got <= 0) {
                close(descriptor_);
                descriptor_ = -1;
                return;
            }
            for (ssize_t at = 0; at < got; ++at) take(buffer[at]);
        }
    }

    // The last line, if it had no line feed, and what was left out.
    void finish() {
        if (!pending_.empty() || cutBytes_ > 0) endLine();
        if (leftOut_ > 0)
            line_("(" + std::to_string(leftOut_) + " more bytes of output, not shown)");
    }

private:
    void take(char c) {
        if (c == '\n') {
            endLine();
        } else if (pending_.size() < bounds_.longestLine) {
            pending_ += c;
        } else {
            ++cutBytes_;
        }
    }

    void endLine() {
        const std::size_t size = pending_.size() + cutBytes_;
        if (shown_ + pending_.size() > bounds_.mostBytes) {
            leftOut_ += size + 1;
        } else {
            shown_ += pending_.size();
            line_(cutBytes_ == 0
                      ? pending_
                      : pending_ + " (line cut: " + std::to_string(cutBytes_) + " more bytes)");
        }
        pending_.clear();
        cutBytes_ = 0;
    }

    int descriptor_;
    OutputBounds bounds_;
    std::function<void(const std::string&)> line_;
    std::string pending_;
    std::size_t cutBytes_ = 0;
    std::size_t shown_ = 0;
    std::size_t leftOut_ = 0;
};

// The environment of a check's process: this one's, with the descriptor of its own lines.
std::vector<std::string> checkEnvironment(int streamDescriptor) {
    std::vector<std::string> variables;
    const std::string name = std::string(StreamVariable) + "=";
    for (char** variable = environ; *variable; ++variable) {
        if (!startsWith(*variable, name)) variables.emplace_back(*variable);
    }
    variables.push_back(name + std::to_string(streamDescriptor));
    return variables;
}

}  // namespace

std::FILE* checkProcessStream() {
    const char* value = std::getenv(StreamVariable);
    if (!value) return nullptr;
    const int descriptor = std::atoi(value);
    // Hidden from the plugin, and from every program it runs.
    unsetenv(StreamVariable);
    if (descriptor <= STDERR_FILENO || fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0) return nullptr;
    return fdopen(descriptor, "w");
}

void endChecksWithTheProgram() {
    struct sigaction action {};
    action.sa_handler = endWithTheCheck;
    sigemptyset(&action.sa_mask);
    for (int number : EndingSignals) sigaddset(&action.sa_mask, number);
    for (int number : EndingSignals) sigaction(number, &action, nullptr);
}

ChildCheck runCheckInChild(const std::vector<std::string>& arguments, const std::string& check,
                           std::uint64_t limitSeconds, const OutputBounds& bounds,
                           const std::function<void(const std::string&)>& otherLine) {
    ChildCheck result;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(limitSeconds);
    const auto took = [&] {
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    };

    std::vector<char*> argv{const_cast<char*>("halvane-validate")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The plugin's standard output, and the check process's own lines.
    int out[2];
    int own[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.trouble = std::string("cannot start the check's process: ") + std::strerror(errno);
        return result;
    }
    if (pipe2(own, O_CLOEXEC) != 0) {
        result.trouble = std::string("cannot start the check's process: ") + std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return result;
    }
    std::vector<std::string> variables = checkEnvironment(own[1]);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Only what is safe between fork and exec. The check's process ends with this one,
        // even if this one was gone before the request was made.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(CannotStart);
        dup2(out[1], STDOUT_FILENO);
        fcntl(STDOUT_FILENO, F_SETFD, 0);
        fcntl(own[1], F_SETFD, 0);
        execve(ThisProgram, argv.data(), envp.data());
        _exit(CannotStart);
    }
    const int forkError = errno;
    close(out[1]);
    close(own[1]);
    if (child < 0) {
        close(out[0]);
        close(own[0]);
        result.trouble =
            std::string("cannot start the check's process: ") + std::strerror(forkError);
        return result;
    }
    runningCheck.store(child);

    // The child's own lines: its header and its summary are this program's own.
    const std::string passed = "pass " + check + " (";
    const std::string failed = "fail " + check + " (";
    bool headerSeen = false;
    bool summarySeen = false;
    const auto take = [&](const std::string& line) {
        if (!result.verdict && (startsWith(line, passed) || startsWith(line, failed))) {
            result.verdict = line;
        } else if (result.verdict && !summarySeen &&
                   line == (startsWith(*result.verdict, passed) ? summaryLine(1, 0)
                                                                : summaryLine(0, 1))) {
            summarySeen = true;
        } else if (!headerSeen && startsWith(line, "module ")) {
            headerSeen = true;
        } else {
            otherLine(line);
        }
    };
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(own[0], F_SETFL, O_NONBLOCK);
    LineReader ownLines(own[0], bounds, take);
    LineReader plugin(out[0], bounds, otherLine);

    // Reads until the check's process ends, not until its streams do: a process it started may
    // hold them open. The time limit holds however much it prints.
    constexpr int ReadsAtOnce = 64;
    bool timedOut = false;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            // What the process left in its streams, and nothing a later writer adds.
            ownLines.readSome(ReadsAtOnce);
            plugin.readSome(ReadsAtOnce);
            break;
        }
        if (ended < 0 && errno != EINTR) {
            runningCheck.store(0);
            result.trouble =
                std::string("cannot wait for the check's process: ") + std::strerror(errno);
            took();
            return result;
        }
        const int left = millisecondsUntil(deadline);
        if (left == 0) {
            timedOut = true;
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        pollfd streams[] = {{ownLines.descriptor(), POLLIN, 0}, {plugin.descriptor(), POLLIN, 0}};
        poll(streams, 2, std::min(left, EndLookMilliseconds));
        ownLines.readSome(ReadsAtOnce);
        plugin.readSome(ReadsAtOnce);
    }
    runningCheck.store(0);
    took();
    ownLines.finish();
    plugin.finish();

    if (timedOut) {
        result.trouble = "no verdict within its time limit of " + std::to_string(limitSeconds) +
                         " s; the check's process was killed";
    } else if (WIFSIGNALED(status)) {
        result.trouble = "the check's process was killed by " + signalText(WTERMSIG(status));
    } else if (!result.verdict) {
        result.trouble = "the check's process ended with exit status " +
                         std::to_string(WEXITSTATUS(status)) + " and no verdict";
    } else if (WEXITSTATUS(status) != (startsWith(*result.verdict, passed) ? 0 : 1)) {
        result.trouble = "the check's process ended with exit status " +
                         std::to_string(WEXITSTATUS(status)) + " after its verdict";
    }
    if (!result.trouble.empty() && result.verdict)
        result.trouble += " (it had printed: " + *result.verdict + ")";
    return result;
}

}  // namespace validate
