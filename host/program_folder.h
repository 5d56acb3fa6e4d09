#pragma once

#include <string>

// The folder that holds the running program's executable file.
std::string programFolder();
