/*
 * Starts the validator as a child process and collects what it prints through pipes. runValidator
 * gathers both output streams and the exit status, while runValidatorTimed reads standard output
 * alone and stamps each line. Both follow one order: spawn, close the parent's write ends, read
 * until the streams end, then wait for the child.
 */
#include "support/validator_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "support/module_files.h"

extern char** environ;

ValidatorRun runValidator(const std::vector<std::string>& arguments,
                          const std::string& outputPath) {
    const std::string program = besideTests(HALVANE_VALIDATOR_FILE);
    // argv holds pointers into `program` and `arguments`, so both must stay unchanged until the
    // spawn; the list ends with a null pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ValidatorRun run;
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    if (!outputPath.empty()) {
        // Writes go to the file; the pipe, which the child never gets, ends at once.
        const int file = open(outputPath.c_str(), O_WRONLY);
        if (file < 0) return run;
        dup2(file, out[1]);
        close(file);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // These actions run in the order added, so the originals may be closed only after they are
    // duplicated onto the standard streams.
    for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end open, reading that pipe never reports its end and the
    // loop below would not finish.
    close(out[1]);
    close(err[1]);

    // Both streams at once, so that neither pipe fills while the other is read.
    std::array<pollfd, 2> streams{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    std::string* texts[] = {&run.output, &run.errors};
    for (int open = 2; open > 0;) {
        if (poll(streams.data(), streams.size(), -1) < 0) break;
        for (std::size_t i = 0; i < streams.size(); ++i) {
            // poll skips negative descriptors, which marks a finished stream. POLLHUP may come
            // without POLLIN, and the read then returns 0 and closes the stream.
            if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    // exitStatus stays -1 when the spawn fails or a signal ends the child.
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

std::vector<TimedLine> runValidatorTimed(const std::vector<std::string>& arguments) {
    const std::string program = besideTests(HALVANE_VALIDATOR_FILE);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::vector<TimedLine> lines;
    int out[2];
    if (pipe(out) != 0) return lines;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string pending;
    for (;;) {
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        // Taken once per read, so lines that arrive in one read share a time.
        const auto now = std::chrono::steady_clock::now() - start;
        pending.append(buffer, static_cast<std::size_t>(got));
        // A read may end inside a line: "ab\ncd" yields "ab" and leaves "cd" pending for the next
        // read. Text without a closing newline is not reported.
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            lines.push_back({pending.substr(0, end), now});
            pending.erase(0, end + 1);
        }
    }
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    return lines;
}
