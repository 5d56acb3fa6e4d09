/*
 * Picks the stream a script is read from, a named file or standard input, and refuses a folder
 * with a message that says so. The constructor makes the choice once, and stream() follows it
 * through fromFile_.
 */
#include "script_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace {

bool standardInputIsAFolder() {
#if defined(_WIN32)
    // If the status cannot be had, the answer is no, and the input is treated as readable.
    struct _stat64 status;
    return _fstat64(_fileno(stdin), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
#else
    struct stat status;
    return fstat(STDIN_FILENO, &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

bool standardInputIsATerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

}  // namespace

ScriptInput::ScriptInput(const std::optional<std::string>& path) {
    if (!path) {
        if (standardInputIsAFolder())
            throw std::runtime_error("cannot read standard input: it is a folder");
        interactive_ = standardInputIsATerminal();
#if defined(_WIN32)
        // Text mode would turn CR LF into LF and take a Ctrl-Z byte for the end of the input.
        if (!interactive_) _setmode(_fileno(stdin), _O_BINARY);
#endif
        return;
    }
    // With an error code, a missing path answers false instead of throwing, and the open below
    // reports the reason.
    std::error_code ignored;
    if (std::filesystem::is_directory(*path, ignored))
        throw std::runtime_error("cannot read the script " + *path + ": it is a folder");
    // Cleared so that a value left by an earlier call is not reported as the reason; if the open
    // sets none, the message gives none.
    errno = 0;
    file_.open(*path, std::ios::binary);
    if (!file_) {
        const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
        throw std::runtime_error("cannot read the script " + *path + reason);
    }
    fromFile_ = true;
}

std::istream& ScriptInput::stream() {
    // The reference may point into this object, so it must not outlive it.
    return fromFile_ ? static_cast<std::istream&>(file_) : std::cin;
}
