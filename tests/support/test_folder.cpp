#include "support/test_folder.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#if defined(_WIN32)
#  include <process.h>
#  include <windows.h>
#else
#  include <time.h>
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

void removeTestFolder(const std::filesystem::path& folder) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
#if defined(_WIN32)
        // Under Wine, Microsoft's library can fail here with "not empty" where the system's own
        // calls succeed.
        if (error) {
            for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                DeleteFileW(entry.path().c_str());
            error = RemoveDirectoryW(folder.c_str()) ? std::error_code{} : error;
        }
#endif
        if (!error) return;
        if (std::chrono::steady_clock::now() > giveUp)
            throw std::filesystem::filesystem_error("cannot remove the test's folder", folder,
                                                    error);
#if defined(_WIN32)
        Sleep(20);
#else
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
#endif
    }
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
