// halvane-host's settings file, read, merged and replaced, without the program around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config_file.h"
#include "support/test_folder.h"
#include "whole_file.h"

namespace {

namespace fs = std::filesystem;

struct ParseCase {
    const char* what;
    std::string text;
    std::vector<std::string> entries;   // "NAME VALUE @LINE"
    std::vector<std::string> problems;  // "LINE: MESSAGE"
};

std::vector<std::string> entriesOf(const ConfigContents& contents) {
    std::vector<std::string> entries;
    for (const ConfigEntry& entry : contents.entries)
        entries.push_back(entry.name + " " + entry.value + " @" + std::to_string(entry.line));
    return entries;
}

std::vector<std::string> problemsOf(const ConfigContents& contents) {
    std::vector<std::string> problems;
    for (const ConfigProblem& problem : contents.problems)
        problems.push_back(std::to_string(problem.line) + ": " + problem.message);
    return problems;
}

TEST(HostConfigReader, ReadsLinesEndedEitherWay) {
    const ParseCase cases[] = {
        {"line feeds",
         "Halvane_Mode 1\nonKickOff 0\n",
         {"Halvane_Mode 1 @1", "onKickOff 0 @2"},
         {}},
        {"CRLF", "Halvane_Mode 1\r\nonKickOff 0\r\n", {"Halvane_Mode 1 @1", "onKickOff 0 @2"}, {}},
        {"no end on the last line",
         "onKickOff 1\r\nonGameJoin 1",
         {"onKickOff 1 @1", "onGameJoin 1 @2"},
         {}},
        {"byte-order mark and CRLF", "\xEF\xBB\xBFonKickOff 1\r\n", {"onKickOff 1 @1"}, {}},
        {"comments and blank lines",
         "# note\r\n\r\n  \t\r\n onGameStart\t1 \r\n",
         {"onGameStart 1 @4"},
         {}},
        {"a malformed CRLF line, shown without its CR",
         "bogus\r\nonKickOff 1\r\n",
         {"onKickOff 1 @2"},
         {"1: expected NAME VALUE, found \"bogus\""}},
        {"three words", "onKickOff 1 2\n", {}, {"1: expected NAME VALUE, found \"onKickOff 1 2\""}},
        {"a lone CR is a blank", "\r", {}, {}},
    };
    for (const ParseCase& c : cases) {
        const ConfigContents contents = parseConfig(c.text);
        EXPECT_TRUE(contents.readable) << c.what;
        EXPECT_EQ(entriesOf(contents), c.entries) << c.what;
        EXPECT_EQ(problemsOf(contents), c.problems) << c.what;
    }
}

struct MergeCase {
    const char* what;
    std::string before;
    std::string after;
};

TEST(HostConfigReader, AMergeKeepsTheFilesLineEnds) {
    const ConfigValues values{{"Halvane_Mode", "2"}, {"onKickOff", "0"}};
    const std::set<std::string> changed{"onKickOff"};
    const MergeCase cases[] = {
        {"CRLF", "onKickOff 1\r\n", "onKickOff 0\r\nHalvane_Mode 2\r\n"},
        {"CRLF, no end on the last line", "onKickOff 1\r\n# x",
         "onKickOff 0\r\n# x\r\nHalvane_Mode 2\r\n"},
        {"line feeds", "onKickOff 1\n", "onKickOff 0\nHalvane_Mode 2\n"},
        {"an unchanged value stays as written", "Halvane_Mode 1\r\n",
         "Halvane_Mode 1\r\nonKickOff 0\r\n"},
    };
    for (const MergeCase& c : cases) {
        EXPECT_EQ(mergedConfig(c.before, values, changed), c.after) << c.what;
    }
}

class HostConfigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testFolder(
            "halvane-config-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::set<std::string> namesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string contentsOf(const fs::path& path) const {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(HostConfigFiles, AFileInAMissingFolderReadsAsEmptyAndASaveCreatesTheFolder) {
    const fs::path config = dir / "missing" / "halvane-host" / "config.cfg";
    const ConfigContents contents = readConfig(config.string());
    EXPECT_TRUE(contents.readable);
    EXPECT_TRUE(contents.entries.empty());
    EXPECT_TRUE(contents.problems.empty());

    saveConfig(config.string(), {{"onKickOff", "1"}}, {"onKickOff"});
    EXPECT_EQ(contentsOf(config), "# halvane-host settings: one NAME VALUE a line\nonKickOff 1\n");
    EXPECT_EQ(namesIn(config.parent_path()),
              (std::set<std::string>{"config.cfg", "config.cfg.lock"}));
}

TEST_F(HostConfigFiles, AFileUnderAFileReadsAsEmpty) {
    std::ofstream(dir / "plain") << "a file, not a folder\n";
    const ConfigContents contents = readConfig((dir / "plain" / "config.cfg").string());
    EXPECT_TRUE(contents.readable);
    EXPECT_TRUE(contents.problems.empty());
}

TEST_F(HostConfigFiles, AFolderIsUnreadableAndSaidSo) {
    const ConfigContents contents = readConfig(dir.string());
    EXPECT_FALSE(contents.readable);
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_EQ(contents.problems[0].line, 0);
    EXPECT_NE(contents.problems[0].message.find("it is a folder"), std::string::npos)
        << contents.problems[0].message;
}

// The new file is written in full, then the rename over the old path fails: the error names the
// path, what stands there stays, and the new file does not stay behind.
TEST_F(HostConfigFiles, AFailedRenameLeavesWhatWasThereAndNoNewFile) {
    const fs::path config = dir / "config.cfg";
    std::ofstream(config) << "onKickOff 1\n";
    std::optional<FileReplacement> replacement(std::in_place, config.string());
    const std::string text = "onKickOff 0\n";
    replacement->write(text.data(), text.size());
    // A folder with an entry takes the file's place before the rename.
    fs::remove(config);
    fs::create_directories(config / "kept");
    try {
        replacement->commit();
        ADD_FAILURE() << "the rename over a folder succeeded";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(config.string()), std::string::npos)
            << error.what();
    }
    replacement.reset();
    EXPECT_TRUE(fs::is_directory(config / "kept"));
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"config.cfg"});
}

}  // namespace
