// How halvane-host splits a script line into words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_error.h"
#include "script_words.h"

namespace {

using namespace std::string_literals;

struct SplitCase {
    // Printed when the case fails, to tell which one it was.
    const char* what;
    std::string line;
    std::vector<std::string> words;
};

TEST(ScriptWords, SplitsAtBlanksKeepsQuotedTextsAndStopsAtAComment) {
    // Quotes end the word before them and begin a new one, so a"b c"d gives three words, and an
    // empty pair still gives an empty word. A # starts a comment even in the middle of a word, but
    // not inside quotes. The NUL case needs the s suffix: as a plain literal the text would end at
    // the NUL byte.
    const SplitCase cases[] = {
        {"empty", "", {}},
        {"blanks only", " \t\r ", {}},
        {"two words", "onKickOff 1", {"onKickOff", "1"}},
        {"tabs and a carriage return", "\tonKickOff\t 1\r", {"onKickOff", "1"}},
        {"a quoted text is one word", "fire \"Function A.B\"", {"fire", "Function A.B"}},
        {"an empty quoted text", "window open \"\"", {"window", "open", ""}},
        {"quotes end a word", "a\"b c\"d", {"a", "b c", "d"}},
        {"a comment line", "# onKickOff 1", {}},
        {"a comment after words", "page # the whole page", {"page"}},
        {"a comment ends a word", "page#1", {"page"}},
        {"# inside quotes", "hover \"a # b\"", {"hover", "a # b"}},
        {"a quote inside a comment", "page # \"", {"page"}},
        {"a NUL byte is kept", "Halvane_\0Mode 1"s, {"Halvane_\0Mode"s, "1"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(wordsOf(c.line), c.words) << c.what;
    }
}

TEST(ScriptWords, AnOpenQuoteIsAnErrorThatEchoesTheLine) {
    // The last line has a closed pair before the open quote, so finding one complete pair is not
    // enough. A lone quote with nothing after it is an error too.
    for (const std::string line : {"fire \"Function", "\"", "a \"b\" \"c"}) {
        try {
            wordsOf(line);
            ADD_FAILURE() << "no error for " << line;
        } catch (const CommandError& error) {
            // The whole line is echoed, not just the part from the quote on.
            EXPECT_EQ(error.message(), "unterminated quote in " + line);
        }
    }
}

TEST(ScriptWords, JoinsTheWordsFromOneOnWithSingleSpaces) {
    const std::vector<std::string> words{"hover", "on", "game", "start"};
    EXPECT_EQ(joinedFrom(words, 1), "on game start");
    // An index equal to the number of words is valid and gives an empty text.
    EXPECT_EQ(joinedFrom(words, 4), "");
}

}  // namespace
