#include "support/module_files.h"

#include <filesystem>

#include "module_beside_program.h"
#include "pluginsdk/host/program_folder.h"

std::string besideTests(const std::string& fileName) {
    return (std::filesystem::path(pluginsdk::programFolder()) / fileName).string();
}

std::string halvaneModulePath() {
    return halvaneModuleBesideProgram();
}

std::string fixtureModulePath(const std::string& name) {
    return besideTests(name + FIXTURE_MODULE_SUFFIX);
}
