#include "support/test_folder.h"

#include <fstream>
#include <sstream>

#if defined(_WIN32)
#  include <process.h>
#else
#  include <unistd.h>
#endif

std::filesystem::path testFolder(const std::string& name) {
#if defined(_WIN32)
    const int process = _getpid();
#else
    const int process = static_cast<int>(getpid());
#endif
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(process));
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
