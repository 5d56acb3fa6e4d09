/*
 * Joins file names to the program's folder, so the working directory plays no part; nothing here
 * checks that a file exists.
 */
#include "support/module_files.h"

#include <filesystem>

#include "pluginsdk/host/program_folder.h"

std::string besideTests(const std::string& fileName) {
    return (std::filesystem::path(pluginsdk::programFolder()) / fileName).string();
}

std::string halvaneModulePath() {
    return besideTests(HALVANE_MODULE_FILE);
}

std::string fixtureModulePath(const std::string& name) {
    return besideTests(name + FIXTURE_MODULE_SUFFIX);
}
