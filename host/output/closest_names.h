#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How many single-letter insertions, deletions, substitutions and swaps of neighbours turn `a`
// into `b`, upper and lower case counted as the same letter.
std::size_t editDistance(const std::string& a, const std::string& b);

// The names of `candidates` near enough to `word` to be what a typo meant, nearest first (ties in
// the candidates' order), at most `most` of them.
std::vector<std::string> closestNames(const std::string& word,
                                      const std::vector<std::string>& candidates,
                                      std::size_t most = 3);

// The names of `candidates` nearest to `word` whatever their distance, nearest first, at most
// `most` of them.
std::vector<std::string> nearestNames(const std::string& word,
                                      const std::vector<std::string>& candidates,
                                      std::size_t most = 3);

// The names as a reader lists them: "a", "a or b", "a, b or c"; each in double quotes when
// `quoted`.
std::string alternatives(const std::vector<std::string>& names, bool quoted = false);
