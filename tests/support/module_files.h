#pragma once

#include <string>

// Paths of the modules under test; they are built beside the test program.
std::string halvaneModulePath();
std::string besideTests(const std::string& fileName);
// A test module of tests/fixtures/ by its target's file name without the suffix ("small_exports").
std::string fixtureModulePath(const std::string& name);
