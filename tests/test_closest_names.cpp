// How halvane-host finds the names a typo meant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closest_names.h"

namespace {

// One pair of words and the distance expected between them.
struct DistanceCase {
    const char* what;
    std::string a;
    std::string b;
    std::size_t distance;
};

TEST(ClosestNames, CountsLettersChangedIgnoringCaseAndASwapAsOne) {
    // Swapped neighbours count once: "frie" to "fire" is 1, where replacing letters one by one
    // would take 2.
    const DistanceCase cases[] = {
        {"the same", "fire", "fire", 0},
        {"case differs", "Halvane_Mode", "halvane_mode", 0},
        {"one letter missing", "cvar", "cvars", 1},
        {"one letter wrong", "pagr", "page", 1},
        {"two neighbours swapped", "frie", "fire", 1},
        {"from nothing", "", "quit", 4},
        {"nothing alike", "abc", "xyz", 3},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.what;
        // The distance must not depend on which word comes first.
        EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.what << ", the other way";
    }
}

TEST(ClosestNames, OffersOnlyNamesWithinATyposReachNearestFirst) {
    const std::vector<std::string> names{"window", "online", "unload", "reload", "load"};
    EXPECT_EQ(closestNames("laod", names), (std::vector<std::string>{"load"}));
    EXPECT_EQ(closestNames("relaod", names), (std::vector<std::string>{"reload"}));
    // "lid" changes one letter and "load" adds one, so both are at distance 1 and both are
    // offered.
    EXPECT_EQ(closestNames("lod", {"window", "lid", "load"}),
              (std::vector<std::string>{"lid", "load"}));
    EXPECT_TRUE(closestNames("frobnicate", names).empty());
    // nearestNames has no such limit: it returns the two names asked for even when nothing is
    // close.
    EXPECT_EQ(nearestNames("frobnicate", names, 2).size(), 2u);
}

TEST(ClosestNames, ListsAlternativesAsAReaderDoes) {
    EXPECT_EQ(alternatives({"a"}), "a");
    EXPECT_EQ(alternatives({"a", "b"}), "a or b");
    // The second argument puts each name in quotes.
    EXPECT_EQ(alternatives({"a", "b", "c"}, true), "\"a\", \"b\" or \"c\"");
}

}  // namespace
