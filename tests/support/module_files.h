#pragma once

#include <string>

// Paths of the modules under test; they are built beside the test program.
std::string halvaneModulePath();
std::string besideTests(const std::string& fileName);
