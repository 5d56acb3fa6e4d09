/*
 * Opens a script file or standard input and serves its bytes through an istream that throws when a
 * read fails. The constructor turns away folders and a closed standard input, then gives a
 * descriptor to a Buffer, from which stream_ draws. Buffer refills in chunks and checks line
 * lengths as the bytes arrive, so an endless line is stopped before a reader has gathered it
 * whole.
 */
#include "script_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "pluginsdk/host/native_path.h"

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace {

constexpr int StandardInput = 0;
constexpr std::size_t ChunkBytes = 65536;

#if defined(_WIN32)
int readSome(int file, char* into, std::size_t size) {
    return _read(file, into, static_cast<unsigned>(size));
}
void closeFile(int file) {
    _close(file);
}
#else
ssize_t readSome(int file, char* into, std::size_t size) {
    return read(file, into, size);
}
void closeFile(int file) {
    close(file);
}
#endif

// A failed status call answers false, which leaves it to the first read to report what is wrong.
bool standardInputIsAFolder() {
#if defined(_WIN32)
    struct _stat64 status;
    return _fstat64(StandardInput, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
#else
    struct stat status;
    return fstat(StandardInput, &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

bool standardInputIsATerminal() {
#if defined(_WIN32)
    return _isatty(StandardInput) != 0;
#else
    return isatty(StandardInput) != 0;
#endif
}

}  // namespace

// Reads the descriptor in chunks, and counts the bytes since the last line feed it handed out.
class ScriptInput::Buffer : public std::streambuf {
public:
    Buffer(int file, bool owned, std::string name)
        : file_(file), owned_(owned), name_(std::move(name)), chunk_(ChunkBytes) {}
    ~Buffer() override {
        // Standard input was not opened here, so it stays open.
        if (owned_) closeFile(file_);
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            const auto got = readSome(file_, chunk_.data(), chunk_.size());
            // A signal cut the wait short before any byte arrived, so the read is simply repeated.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0)
                throw ScriptReadError("cannot read " + name_ + ": " + std::strerror(errno));
            if (got == 0) return traits_type::eof();
            const auto size = static_cast<std::size_t>(got);
            // Must come before setg: a line over the limit throws while none of this chunk has
            // been handed out.
            countLine(size);
            setg(chunk_.data(), chunk_.data(), chunk_.data() + size);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    void countLine(std::size_t size) {
        for (std::size_t at = 0; at < size; ++at) {
            if (chunk_[at] == '\n') {
                ++line_;
                lineBytes_ = 0;
            } else if (++lineBytes_ > MostScriptLineBytes) {
                throw ScriptReadError("cannot read " + name_ + ": its line " +
                                      std::to_string(line_ + 1) + " is longer than " +
                                      std::to_string(MostScriptLineBytes) + " bytes");
            }
        }
    }

    int file_;
    bool owned_;
    std::string name_;
    std::vector<char> chunk_;
    std::size_t line_ = 0;       // line feeds read so far
    std::size_t lineBytes_ = 0;  // bytes read since the last one
};

ScriptInput::ScriptInput(const std::optional<std::string>& path, bool standardInputClosed)
    : stream_(nullptr) {
    if (!path) {
        // A closed descriptor 0 can be reused by the next file opened, so its present state would
        // not show this.
        if (standardInputClosed)
            throw std::runtime_error("cannot read standard input: it is closed");
        if (standardInputIsAFolder())
            throw std::runtime_error("cannot read standard input: it is a folder");
        interactive_ = standardInputIsATerminal();
#if defined(_WIN32)
        // Text mode would turn CR LF into LF and take Ctrl-Z for the end of the input.
        if (!interactive_) _setmode(StandardInput, _O_BINARY);
#endif
        buffer_ = std::make_unique<Buffer>(StandardInput, false, "standard input");
    } else {
        // An error here counts as "not a folder"; opening the file below then gives the reason.
        std::error_code ignored;
        if (std::filesystem::is_directory(pluginsdk::pathFromUtf8(*path), ignored))
            throw std::runtime_error("cannot read the script " + *path + ": it is a folder");
#if defined(_WIN32)
        const int file = _wopen(pluginsdk::longPathForm(*path).c_str(), _O_RDONLY | _O_BINARY);
#else
        const int file = open(path->c_str(), O_RDONLY | O_CLOEXEC);
#endif
        if (file < 0)
            throw std::runtime_error("cannot read the script " + *path + ": " +
                                     std::strerror(errno));
        buffer_ = std::make_unique<Buffer>(file, true, "the script " + *path);
    }
    // Attaching the buffer also clears the badbit that the null buffer set. Were the exception
    // mask set first, it would throw at once.
    stream_.rdbuf(buffer_.get());
    // A read that fails passes its ScriptReadError on through std::getline.
    stream_.exceptions(std::ios::badbit);
}

// Defined here because unique_ptr needs the complete Buffer to delete it.
ScriptInput::~ScriptInput() = default;
