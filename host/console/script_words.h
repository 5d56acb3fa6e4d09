#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A word of a script line, and whether the line wrote it in double quotes.
struct ScriptWord {
    std::string text;
    bool quoted = false;
};

// A word with where the line spells it: `start` is where its text begins (after its quote), and
// `closed` is false only for a last word whose quote the line leaves open.
struct SpelledWord {
    ScriptWord word;
    std::size_t start = 0;
    bool closed = true;
};
// The words of a line as it stands, even unfinished; `comment` when a `#` ended it.
struct SpelledLine {
    std::vector<SpelledWord> words;
    bool comment = false;
};

// Splits a script line into words: spaces, tabs and carriage returns separate them, a
// double-quoted text is one word (empty or not), and `#` outside quotes ends the line. Throws
// nothing: a quote left open makes the rest of the line one last word, not closed.
SpelledLine spelledWordsOf(const std::string& line);
// The same words, for a whole line; throws CommandError for a quote left open.
std::vector<ScriptWord> scriptWordsOf(const std::string& line);
// The same words without their quoting.
std::vector<std::string> wordsOf(const std::string& line);

// The words from `first` on, joined by single spaces: a label or a title.
std::string joinedFrom(const std::vector<std::string>& words, std::size_t first);
std::string joinedFrom(const std::vector<ScriptWord>& words, std::size_t first);
