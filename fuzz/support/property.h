#pragma once

#include <string>

// A property a fuzz target holds its code to. When it fails, the target says which and aborts, so
// that libFuzzer keeps the input that broke it.
void require(bool holds, const std::string& property);
