#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "support/host_program.h"

// Why HostTerminal cannot run on this system, for the test's skip; null where it can.
#if defined(_WIN32)
inline constexpr const char* NoTerminalHere =
    "the tests put halvane-host on a terminal through a POSIX pseudo-terminal, which Windows does "
    "not have";
#else
inline constexpr const char* NoTerminalHere = nullptr;
#endif

// halvane-host on a pseudo-terminal of 80 by 24 that is its standard input, output and error, set
// as a terminal starts (echo on), the terminal type xterm. The player types only while the program
// waits for a line (after a prompt, the terminal in raw mode), as a player at a terminal does.
// POSIX systems only: elsewhere the constructor throws std::logic_error, and a test skips first.
class HostTerminal {
public:
    // Starts the program with these arguments and the environment variables given set.
    HostTerminal(const std::vector<std::string>& arguments,
                 const std::vector<std::pair<std::string, std::string>>& environment);
    ~HostTerminal();  // a program still running is killed
    HostTerminal(const HostTerminal&) = delete;
    HostTerminal& operator=(const HostTerminal&) = delete;

    // Once the program waits for a line, types `keys`; false when it never came to wait.
    bool type(const std::string& keys);
    // Waits until what the program wrote since the last wait holds `text`; false when it ended
    // first, or did not write it within 30 seconds.
    bool waitFor(const std::string& text);
    // Types the terminal's end of input, once the program waits for a line.
    bool endInput();
    // Types the terminal's interrupt (Ctrl-C) while the program waits for the line it is given,
    // what was typed so far echoed or not: the terminal sends the program SIGINT.
    bool interrupt();
    // Reads what the program writes until it ends, and how it ended: the lines hold everything it
    // wrote on the terminal.
    ProgramRun finish();

    // Everything the program wrote so far.
    const std::string& written() const { return written_; }

private:
    // Reads what is there within `milliseconds`; false once the program has closed the terminal.
    bool readSome(int milliseconds);
    bool waitingForALine() const;
    // Types `keys` once the program waits for a line, whatever it wrote before.
    bool typeWhileWaiting(const std::string& keys);

    std::string written_;
#if !defined(_WIN32)
    // The pseudo-terminal and the program on it, where the system has them.
    int controller_ = -1;
    int child_ = -1;        // the process id
    std::size_t seen_ = 0;  // how much of written_ the waits have passed
    bool closed_ = false;
    bool lineEntered_ = false;  // the keys typed last ended a line
#endif
};
