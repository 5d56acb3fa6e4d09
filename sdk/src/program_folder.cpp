#include "pluginsdk/host/program_folder.h"

#include <filesystem>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace pluginsdk {

std::string programFolder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::string(path, length)).parent_path().string();
#else
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
#endif
}

}  // namespace pluginsdk
