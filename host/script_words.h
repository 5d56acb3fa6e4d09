#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Splits a script line into words: spaces, tabs and carriage returns separate them, a
// double-quoted text is one word (empty or not), and `#` outside quotes ends the line. Throws
// CommandError for a quote left open.
std::vector<std::string> wordsOf(const std::string& line);

// The words from `first` on, joined by single spaces: a label or a title.
std::string joinedFrom(const std::vector<std::string>& words, std::size_t first);
