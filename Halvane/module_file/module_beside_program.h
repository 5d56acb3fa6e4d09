#pragma once

#include <filesystem>
#include <string>

#include "module_file.h"
#include "pluginsdk/host/program_folder.h"

// The module the programs built with it (halvane-host, halvane-validate, the benchmarks and the
// tests) load when told no other: the one this build made, beside the running program.
inline std::string halvaneModuleBesideProgram() {
    return (std::filesystem::path(pluginsdk::programFolder()) / HALVANE_MODULE_FILE).string();
}
