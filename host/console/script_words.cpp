/*
 * Splits script lines into words and joins words back into text. spelledWordsOf does the scanning
 * in one pass and accepts an unfinished line; scriptWordsOf adds the refusal of an open quote, and
 * wordsOf then drops the quoting, so the rules for words live in one place.
 */
#include "script_words.h"

#include <utility>

#include "command_error.h"
#include "printable_text.h"

namespace {

// The carriage return is here so that a line ending in CR LF gains no stray character on its last
// word.
bool separates(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

SpelledLine spelledWordsOf(const std::string& line) {
    SpelledLine spelled;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (separates(c)) {
            ++at;
        } else if (c == '#') {
            spelled.comment = true;
            break;
        } else if (c == '"') {
            // There are no escapes: the next double quote ends the word, even after a backslash.
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string::npos) {
                // The rest is taken as it stands, `#` included: `fire "a # b` gives `fire` and an
                // open `a # b` with start 6.
                spelled.words.push_back({{line.substr(at + 1), true}, at + 1, false});
                break;
            }
            spelled.words.push_back({{line.substr(at + 1, end - at - 1), true}, at + 1});
            at = end + 1;
        } else {
            std::size_t end = at;
            // A quote or `#` ends a bare word without a space: `ab"c d"#x` gives `ab`, `c d` and a
            // comment.
            while (end < line.size() && !separates(line[end]) && line[end] != '"' &&
                   line[end] != '#') {
                ++end;
            }
            spelled.words.push_back({{line.substr(at, end - at), false}, at});
            at = end;
        }
    }
    return spelled;
}

std::vector<ScriptWord> scriptWordsOf(const std::string& line) {
    SpelledLine spelled = spelledWordsOf(line);
    std::vector<ScriptWord> words;
    for (SpelledWord& spelledWord : spelled.words) {
        if (!spelledWord.closed) throw CommandError("unterminated quote in " + excerpt(line));
        words.push_back(std::move(spelledWord.word));
    }
    return words;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    for (ScriptWord& word : scriptWordsOf(line)) words.push_back(std::move(word.text));
    return words;
}

std::string joinedFrom(const std::vector<ScriptWord>& words, std::size_t first) {
    std::vector<std::string> texts;
    for (std::size_t i = first; i < words.size(); ++i) texts.push_back(words[i].text);
    return joinedFrom(texts, 0);
}

std::string joinedFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        // Spacing between words is not kept: `My   Page` comes back as `My Page`, unless it was
        // quoted as one word.
        if (i > first) text += ' ';
        text += words[i];
    }
    return text;
}
