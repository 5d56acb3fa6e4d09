#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A word of a script line, and whether the line wrote it in double quotes.
struct ScriptWord {
    std::string text;
    bool quoted = false;
};

// Splits a script line into words: spaces, tabs and carriage returns separate them, a
// double-quoted text is one word (empty or not), and `#` outside quotes ends the line. Throws
// CommandError for a quote left open.
std::vector<ScriptWord> scriptWordsOf(const std::string& line);
// The same words without their quoting.
std::vector<std::string> wordsOf(const std::string& line);

// The words from `first` on, joined by single spaces: a label or a title.
std::string joinedFrom(const std::vector<std::string>& words, std::size_t first);
std::string joinedFrom(const std::vector<ScriptWord>& words, std::size_t first);
