/*
 * Opens a module file for the format checks and reports trouble with it as a ModuleError. The
 * constructor makes sure the path names a non-empty regular file and records its size; readBytes
 * then serves pieces of it, and refuse and endsBefore end the check by throwing. moduleFileToOpen
 * runs the whole check before it resolves the path.
 */
#include "module_file_reader.h"

#include "module_file.h"
#include "pluginsdk/host/native_path.h"

#include <filesystem>
#include <system_error>

namespace pluginsdk {

std::string moduleFileToOpen(const std::string& path) {
    checkModuleFile(path);
    std::error_code error;
    // Resolved against the current folder: started in /srv, plugins/a.so becomes
    // /srv/plugins/a.so.
    const std::string file = utf8FromPath(std::filesystem::absolute(pathFromUtf8(path), error));
    if (error) throw ModuleError("cannot open module " + path + ": " + error.message());
    return file;
}

ModuleFileReader::ModuleFileReader(const std::string& path) : path_(path) {
    std::error_code error;
    const std::filesystem::path file = pathFromUtf8(path);
    const auto status = std::filesystem::status(file, error);
    if (error) refuse(error.message());
    // Settled before the file is opened, since opening a named pipe could block.
    if (!std::filesystem::is_regular_file(status)) refuse("it is not a regular file");
    size_ = std::filesystem::file_size(file, error);
    if (error) refuse(error.message());
    if (size_ == 0) refuse("it is empty");
    file_.open(file, std::ios::binary);
    if (!file_) refuse("it cannot be read");
}

void ModuleFileReader::refuse(const std::string& reason) const {
    throw ModuleError("cannot open module " + path_ + ": " + reason);
}

void ModuleFileReader::endsBefore(std::uint64_t end, const std::string& what) const {
    refuse("it ends at byte " + std::to_string(size_) + ", inside " + what +
           ", which ends at byte " + std::to_string(end));
}

void ModuleFileReader::readBytes(std::uint64_t offset, void* into, std::size_t length) {
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(into), static_cast<std::streamsize>(length));
    // One test covers both calls: a failed seek or a read cut short leaves the stream in a failed
    // state.
    if (!file_) refuse("it cannot be read at byte " + std::to_string(offset));
}

}  // namespace pluginsdk
