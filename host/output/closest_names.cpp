/*
 * Ranks known names by how few edits separate them from a mistyped word, and words the result for
 * a message. closestNames() takes the ranking of nearestNames() and keeps only what is within
 * reach of a typo. Both measure with editDistance(), which ignores case, and alternatives() joins
 * names into a phrase.
 */
#include "closest_names.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "printable_text.h"

namespace {

char folded(char c) {
    // The cast matters where char is signed: std::tolower is undefined for negative values other
    // than EOF.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// A typo changes about one letter in three of a word, and a word of three letters or fewer by
// one letter at most.
std::size_t typoReach(const std::string& word) {
    // Words of 3, 6 and 10 letters allow 1, 2 and 3 edits; an empty word still allows 1.
    return std::max<std::size_t>(1, word.size() / 3);
}

}  // namespace

std::size_t editDistance(const std::string& a, const std::string& b) {
    // distance[i][j]: from the first i letters of a to the first j of b.
    std::vector<std::vector<std::size_t>> distance(a.size() + 1,
                                                   std::vector<std::size_t>(b.size() + 1));
    // Reaching the empty string from i letters takes i deletions; the row below is the same for j
    // insertions.
    for (std::size_t i = 0; i <= a.size(); ++i) distance[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) distance[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            distance[i][j] = std::min({distance[i - 1][j] + 1, distance[i][j - 1] + 1,
                                       distance[i - 1][j - 1] + (same ? 0 : 1)});
            // The bounds check comes first, since a swap looks two letters back in both words.
            // "exti" to "exit" thus costs 1 instead of 2. A swapped pair is not edited further, so
            // "ca" to "abc" costs 3.
            const bool swapped = i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                                 folded(a[i - 2]) == folded(b[j - 1]);
            if (swapped) distance[i][j] = std::min(distance[i][j], distance[i - 2][j - 2] + 1);
        }
    }
    return distance[a.size()][b.size()];
}

std::vector<std::string> nearestNames(const std::string& word,
                                      const std::vector<std::string>& candidates,
                                      std::size_t most) {
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = editDistance(word, candidate);
        // A repeated candidate keeps its first place. The comparison is exact here, so names that
        // differ only in case both stay, at equal distance.
        const bool known = std::any_of(ranked.begin(), ranked.end(), [&](const auto& entry) {
            return entry.second == candidate;
        });
        if (!known) ranked.emplace_back(distance, candidate);
    }
    // The stable sort is what keeps ties in the candidates' order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [distance, name] : ranked) {
        // Tested before adding, so that a `most` of 0 gives an empty list.
        if (names.size() == most) break;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> closestNames(const std::string& word,
                                      const std::vector<std::string>& candidates,
                                      std::size_t most) {
    std::vector<std::string> names;
    for (const std::string& name : nearestNames(word, candidates, most)) {
        // Filtering after the cut to `most` loses nothing: the names cut off were no nearer than
        // those kept.
        if (editDistance(word, name) <= typoReach(word)) names.push_back(name);
    }
    return names;
}

std::string alternatives(const std::vector<std::string>& names, bool quoted) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the last name is preceded by " or ": for three names the separators are ", " and
        // then " or ", for two just " or ". No names give an empty text.
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += quoted ? "\"" + excerpt(names[i]) + "\"" : excerpt(names[i]);
    }
    return text;
}
