#pragma once

#include <cstddef>
#include <string>
#include <vector>

class MatchHost;

// What Tab offers for the word a player is typing: the words the command table and the host's
// state now allow there (command names, variable names, event short names, the labels the page
// shows, the plugin's name).
struct Completion {
    std::size_t from = 0;                 // where the text being completed starts in the line
    std::vector<std::string> candidates;  // what may stand from there, sorted, each once
    std::string after;                    // what follows the candidate once it is the only one
};

// The completion at the end of `typed`, a line up to the cursor. A label is completed whole from
// its first word on: in double quotes when its first word opened one, otherwise only labels a line
// can spell without quotes.
Completion completionAt(MatchHost& host, const std::string& typed);

// The longest start that all `candidates` share.
std::string sharedStart(const std::vector<std::string>& candidates);
