#pragma once

#include <cstddef>
#include <string>
#include <vector>

// UTF-8 as the Unicode standard's table of well-formed byte sequences has it, read apart from the
// code under test.

// The length of the well-formed sequence that starts at `at`, or 0 when the byte there starts none.
std::size_t wellFormedLength(const std::string& text, std::size_t at);

// The text's characters and stray bytes in order: each well-formed sequence, and each byte that is
// part of none on its own.
std::vector<std::string> unitsOf(const std::string& text);

// The text with each stray byte replaced by U+FFFD.
std::string withReplacements(const std::string& text);

bool isValidUtf8(const std::string& text);
