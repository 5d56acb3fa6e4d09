/*
 * Runs one check in a child copy of this program and judges how it ended. The child's standard
 * output comes back through a pipe, which is read until it closes or the deadline passes; a line
 * either settles the verdict, is dropped as the child's own header or summary, or is handed to the
 * caller. The child is then waited for, and killed once its time is up, before its exit status is
 * held against the verdict. One deadline, set before the child starts, governs both the reading
 * and the waiting.
 */
#include "check_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "report.h"

// POSIX leaves this declaration to the program; passing it on gives the child this process's
// environment.
extern char** environ;

namespace validate {

namespace {

using Clock = std::chrono::steady_clock;

// Linux's link to the running executable, so the child is the same program whatever path or
// directory this one was started from.
constexpr const char* ThisProgram = "/proc/self/exe";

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

}  // namespace

ChildCheck runCheckInChild(const std::vector<std::string>& arguments, const std::string& check,
                           std::uint64_t limitSeconds,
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
    int out[2];
    if (pipe(out) != 0) {
        result.trouble = std::string("cannot start the check's process: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy to standard output comes first, since it is made from the write end that is closed
    // afterwards.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ThisProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Must precede the reading: while this process held a write end, read() would never report the
    // end of the stream.
    close(out[1]);
    // posix_spawn() returns its error number, so the message is made from that value and not from
    // errno.
    if (spawned != 0) {
        close(out[0]);
        result.trouble = std::string("cannot start the check's process: ") + std::strerror(spawned);
        return result;
    }

    // The child's lines as they come: its header and its summary are this program's own.
    const std::string passed = "pass " + check + " (";
    // The " (" ends the name, so a check called "cycles" does not claim a line that starts "fail
    // cycles-long (".
    const std::string failed = "fail " + check + " (";
    bool headerSeen = false;
    bool summarySeen = false;
    // The first verdict counts. A second one goes to otherLine, and so does a summary that comes
    // before the verdict or contradicts it, such as one failure after a "pass" line.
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
    bool timedOut = false;
    std::string pending;
    for (;;) {
        pollfd stream{out[0], POLLIN, 0};
        const int ready = poll(&stream, 1, millisecondsUntil(deadline));
        // The deadline is a fixed point in time, so trying again after a signal does not lengthen
        // the limit.
        if (ready < 0 && errno == EINTR) continue;
        // Only notes the timeout; the loop further down kills and reaps the child.
        if (ready == 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t got = ready > 0 ? read(out[0], buffer, sizeof buffer) : -1;
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        // A read can end in mid-line or hold several lines: from "ab\ncd" the line "ab" is taken
        // and "cd" waits for the next read.
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            take(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    close(out[0]);
    if (!pending.empty()) take(pending);

    // A child that closed its output may still be running: it has what is left of the limit.
    int status = 0;
    for (;;) {
        if (!timedOut && millisecondsUntil(deadline) == 0) timedOut = true;
        if (timedOut) kill(child, SIGKILL);
        // Before the deadline this only polls, every 10 ms; after the kill it blocks, so that the
        // child is reaped before the function returns.
        const pid_t ended = waitpid(child, &status, timedOut ? 0 : WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) {
            result.trouble =
                std::string("cannot wait for the check's process: ") + std::strerror(errno);
            took();
            return result;
        }
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    took();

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
