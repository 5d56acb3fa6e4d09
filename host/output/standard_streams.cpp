#include "standard_streams.h"

#if defined(_WIN32)
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>

#  include <cerrno>
#endif

namespace {

#if !defined(_WIN32)
// Whether descriptor `number` was closed; if so, it now reads or writes the null device.
bool reopenedIfClosed(int number, int access) {
    if (fcntl(number, F_GETFD) != -1 || errno != EBADF) return false;
    const int file = open("/dev/null", access);
    if (file >= 0 && file != number) {
        dup2(file, number);
        close(file);
    }
    return true;
}
#endif

}  // namespace

StandardStreams openClosedStandardStreams() {
    StandardStreams streams;
#if defined(_WIN32)
    streams.inputClosed = _get_osfhandle(0) == -1;
    streams.outputClosed = _get_osfhandle(1) == -1;
#else
    // In the order of their numbers: open gives the lowest free one.
    streams.inputClosed = reopenedIfClosed(STDIN_FILENO, O_RDONLY);
    streams.outputClosed = reopenedIfClosed(STDOUT_FILENO, O_WRONLY);
    reopenedIfClosed(STDERR_FILENO, O_WRONLY);
#endif
    return streams;
}
