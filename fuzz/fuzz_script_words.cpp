// The words of a script line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_error.h"
#include "printable_text.h"
#include "script_words.h"
#include "support/property.h"

namespace {

using Words = std::vector<std::string>;

// Gives nullopt for a refused line, so the caller can compare refusals and word lists alike. The
// last return is not reached, because a failed require aborts.
std::optional<Words> readWords(const std::string& line) {
    try {
        return wordsOf(line);
    } catch (const CommandError& error) {
        const std::string start = "unterminated quote in ";
        // The 3 leaves room for the "..." that an excerpt cut at MaxEchoedBytes ends with.
        require(error.message().starts_with(start) &&
                    error.message().size() <= start.size() + MaxEchoedBytes + 3,
                "an open quote is reported with an excerpt of the line");
        return std::nullopt;
    } catch (...) {
        require(false, "wordsOf throws nothing but CommandError");
    }
    return std::nullopt;
}

// Whether a quote is left open: quotes pair up from the start, and `#` outside them ends the line.
bool leavesAQuoteOpen(const std::string& line) {
    // For `a "b # c` the # is inside the quote, so the result is true; for `a # "b` the loop stops
    // at the # and the result is false.
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            break;
        }
    }
    return quoted;
}

// An empty word counts as not plain: joined without quotes, it would leave nothing to read back.
bool isPlain(const std::string& word) {
    return !word.empty() && word.find_first_of(" \t\r#\"") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::optional<Words> words = readWords(line);
    require(!words == leavesAQuoteOpen(line), "exactly a quote left open is refused");
    if (!words) return 0;

    std::string quoted;
    bool plain = true;
    for (const std::string& word : *words) {
        require(word.find('"') == std::string::npos, "no word holds a quote");
        // Quotes keep spaces and # inside a word, which works because no word holds a quote
        // itself.
        quoted += " \"" + word + "\"";
        plain = plain && isPlain(word);
    }
    require(readWords(quoted) == words, "each word quoted reads back as itself");
    require(readWords(" \t\r" + line) == words, "separators before a line change nothing");
    // The line was accepted, so its quotes are closed and the added # starts a comment, unless the
    // line's own comment already covers it. Either way the repeated text, quotes included, is
    // ignored.
    require(readWords(line + " # " + line) == words, "a comment after a line changes nothing");
    if (plain) {
        require(readWords(joinedFrom(*words, 0)) == words,
                "words without separators, quotes or comments read back from their joined text");
    }
    return 0;
}
