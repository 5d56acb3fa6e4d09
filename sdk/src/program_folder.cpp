#include "pluginsdk/host/program_folder.h"

#include <filesystem>

#include "pluginsdk/host/native_path.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace pluginsdk {

std::string programFolder() {
#if defined(_WIN32)
    // A path past MAX_PATH characters comes back cut short: try a larger buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return utf8FromPath(std::filesystem::path(path).parent_path());
#else
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
#endif
}

}  // namespace pluginsdk
