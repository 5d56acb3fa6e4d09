#include "hosted.h"

#include <filesystem>

namespace bench {

const char* moduleFile() {
    return HALVANE_MODULE_FILE;
}

std::string modulePath() {
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / HALVANE_MODULE_FILE)
        .string();
}

}  // namespace bench
