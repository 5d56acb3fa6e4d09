/*
 * Splits a script line into words and joins words back into one text. wordsOf scans from left to
 * right, and each pass of its loop takes one separator, one quoted text or one bare word.
 */
#include "script_words.h"

#include "command_error.h"
#include "printable_text.h"

namespace {

bool separates(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (separates(c)) {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string::npos)
                throw CommandError("unterminated quote in " + excerpt(line));
            // The quotes are left out and nothing can escape one inside; `""` gives an empty word.
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            std::size_t end = at;
            // A quote or `#` ends a bare word even without a space: `ab"c d"#x` gives `ab` and `c
            // d`.
            while (end < line.size() && !separates(line[end]) && line[end] != '"' &&
                   line[end] != '#') {
                ++end;
            }
            words.push_back(line.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

std::string joinedFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string text;
    // A `first` past the last word gives an empty text.
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) text += ' ';
        text += words[i];
    }
    return text;
}
