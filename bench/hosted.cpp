#include "hosted.h"

#include <filesystem>

#include "pluginsdk/host/program_folder.h"

namespace bench {

const char* moduleFile() {
    return HALVANE_MODULE_FILE;
}

std::string modulePath() {
    return (std::filesystem::path(pluginsdk::programFolder()) / HALVANE_MODULE_FILE).string();
}

}  // namespace bench
