#include "support/module_files.h"

#include <filesystem>

#if defined(_WIN32)
#  define WIN32_LEAN_AND_MEAN
#  include <windows.h>
#endif

namespace {

std::filesystem::path testProgramFolder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
#else
    return std::filesystem::canonical("/proc/self/exe").parent_path();
#endif
}

}  // namespace

std::string besideTests(const std::string& fileName) {
    return (testProgramFolder() / fileName).string();
}

std::string halvaneModulePath() {
    return besideTests(HALVANE_MODULE_FILE);
}
