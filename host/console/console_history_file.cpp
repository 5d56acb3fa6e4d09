#include "console_history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "pluginsdk/host/native_path.h"

namespace {

// The first line of every history file editline writes.
constexpr std::string_view HistoryMark = "_HiStOrY_V2_\n";
// Far more than the console's thousand lines take; a larger file is none of its own.
constexpr off_t MostHistoryFileBytes = off_t{4} << 20;

std::string reasonOf(int error) {
    return std::strerror(error);
}

// A descriptor that is closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    ~Descriptor() {
        if (number_ >= 0) close(number_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return number_; }

private:
    int number_;
};

// A file of the program's own beside `path`, removed unless it was renamed away.
class FileBeside {
public:
    explicit FileBeside(const std::string& path)
        : name_(path + ".XXXXXX"),
          number_(mkostemp(name_.data(), O_CLOEXEC)),
          created_(number_ >= 0) {}
    ~FileBeside() {
        if (number_ >= 0) close(number_);
        if (created_ && !renamed_) unlink(name_.c_str());
    }
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    int descriptor() const { return number_; }
    const std::string& name() const { return name_; }
    // Hands the descriptor to a stream that closes it.
    int release() { return std::exchange(number_, -1); }
    void renamed() { renamed_ = true; }

private:
    std::string name_;
    int number_;
    bool created_;
    bool renamed_ = false;
};

bool writeAll(int descriptor, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string loadHistoryFile(History* history, const std::string& path) {
    // Not blocking, so that a FIFO or a device answers the open at once; never through a link.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        // A history file that does not exist yet is an empty history.
        if (errno == ENOENT) return {};
        return errno == ELOOP ? "it is a link" : reasonOf(errno);
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) return reasonOf(errno);
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (status.st_size > MostHistoryFileBytes)
        return "it holds more than " + std::to_string(MostHistoryFileBytes) + " bytes";
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return reasonOf(errno);
        if (got == 0) break;
        if (text.size() + static_cast<std::size_t>(got) > MostHistoryFileBytes)
            return "it holds more than " + std::to_string(MostHistoryFileBytes) + " bytes";
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (text.compare(0, HistoryMark.size(), HistoryMark) != 0) return "it is not a history file";

    // editline reads its history from a copy of the program's own.
    FileBeside copy(path);
    if (copy.descriptor() < 0) return reasonOf(errno);
    if (!writeAll(copy.descriptor(), text)) return reasonOf(errno);
    HistEvent event;
    if (::history(history, &event, H_LOAD, copy.name().c_str()) < 0)
        return "editline cannot read it";
    return {};
}

std::string saveHistoryFile(History* history, const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(pluginsdk::pathFromUtf8(path).parent_path(), ignored);
    FileBeside replacement(path);
    if (replacement.descriptor() < 0) return reasonOf(errno);
    std::FILE* stream = fdopen(replacement.descriptor(), "w");
    if (!stream) return reasonOf(errno);
    replacement.release();
    HistEvent event;
    errno = 0;
    const bool saved = ::history(history, &event, H_SAVE_FP, stream) >= 0;
    const int saveError = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!saved) return saveError ? reasonOf(saveError) : "editline cannot write it";
    if (!closed) return reasonOf(errno);
    // The path itself is replaced: a link there is replaced, never followed.
    if (std::rename(replacement.name().c_str(), path.c_str()) != 0) return reasonOf(errno);
    replacement.renamed();
    return {};
}
