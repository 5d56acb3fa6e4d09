// The console's own line editing serves.
#include <iostream>

#include "terminal_console.h"

bool converseAtTerminal(ScriptConsole& console, MatchHost&, std::istream& input,
                        const std::optional<std::string>&) {
    return console.converse(input, std::cerr);
}
