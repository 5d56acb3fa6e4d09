// halvane-host's settings file, read, merged and replaced, without the program around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config_file.h"
#include "support/named_case.h"
#include "support/test_folder.h"
#include "whole_file.h"
#include "whole_file_platform.h"

#if defined(_WIN32)
#  include <process.h>
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <chrono>
#  include <future>
#endif

namespace {

namespace fs = std::filesystem;

// A settings text and what parsing it must give, with entries and problems in the one-string forms
// that entriesOf and problemsOf build.
struct ParseCase {
    const char* what;
    std::string text;
    std::vector<std::string> entries;   // "NAME VALUE @LINE"
    std::vector<std::string> problems;  // "LINE: MESSAGE"
};

// Flattens each entry into one string, in file order, so that a whole result compares and prints
// as a vector: onKickOff with value 0 on the second line becomes "onKickOff 0 @2".
std::vector<std::string> entriesOf(const ConfigContents& contents) {
    std::vector<std::string> entries;
    for (const ConfigEntry& entry : contents.entries)
        entries.push_back(entry.name + " " + entry.value + " @" + std::to_string(entry.line));
    return entries;
}

// The same for problems: a bad first line becomes "1: expected NAME VALUE, found ...".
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
        // A malformed line is a problem of that line alone: the text still counts as readable and
        // the lines after it are still read.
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
    // Both names have a value, but onKickOff alone counts as changed. A changed name has its line
    // rewritten in place. An unchanged name keeps its line, so "Halvane_Mode 1" stays although the
    // value here is 2. A name with no line in the file is appended, changed or not.
    const ConfigValues values{{"Halvane_Mode", "2"}, {"onKickOff", "0"}};
    const std::set<std::string> changed{"onKickOff"};
    // An appended line ends the way the file's lines do. Where the last line has no end, it gets
    // one first, or "# x" and the new setting would run together into one comment.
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

struct WordCase {
    std::string text;
    bool word;
};

// Only a text that reads back as the same one word may stand in the file.
TEST(HostConfigReader, AWordIsPrintableBytesWithoutSpaceNorALeadingHash) {
    // The text with a NUL byte is built with its length, 3: from a plain literal the string would
    // stop at the NUL and be "a", which is a valid word.
    const NamedCase<WordCase> cases[] = {
        {"a number", {"0.25", true}},
        {"UTF-8", {"\xC3\xA9t\xC3\xA9", true}},
        {"a hash inside", {"a#b", true}},
        {"empty", {"", false}},
        {"a space", {"a b", false}},
        {"a tab", {"a\tb", false}},
        {"a line feed", {"a\nb", false}},
        {"a carriage return", {"1\r", false}},
        {"a NUL byte", {std::string("a\0b", 3), false}},
        {"a control byte", {"a\x01", false}},
        {"DEL", {"a\x7F", false}},
        {"a leading hash", {"#1", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(isConfigWord(c.row.text), c.row.word) << c.name;
}

class HostConfigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder takes the running test's name, so tests of this fixture that run at the same
        // time do not share files.
        dir = testFolder(
            "halvane-config-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The names directly inside the folder, without those in its subfolders. A set, because a
    // directory is listed in no particular order.
    std::set<std::string> namesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(HostConfigFiles, AFileInAMissingFolderReadsAsEmptyAndASaveCreatesTheFolder) {
    // Two levels are missing, so the save has to create the parents as well as the last folder.
    const fs::path config = dir / "missing" / "halvane-host" / "config.cfg";
    const ConfigContents contents = readConfig(config.string());
    EXPECT_TRUE(contents.readable);
    EXPECT_TRUE(contents.entries.empty());
    EXPECT_TRUE(contents.problems.empty());

    saveConfig(config.string(), {{"onKickOff", "1"}}, {"onKickOff"});
    EXPECT_EQ(contentsOf(config), "# halvane-host settings: one NAME VALUE a line\nonKickOff 1\n");
    // The lock file stays after a save; a leftover new file would show up here as a third name.
    EXPECT_EQ(namesIn(config.parent_path()),
              (std::set<std::string>{"config.cfg", "config.cfg.lock"}));
}

// On POSIX, opening a path that leads through a plain file fails with a different error (ENOTDIR)
// than a missing file does (ENOENT); both have to read as no settings.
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
    // Held in an optional so that the test can choose when the replacement is destroyed, by the
    // reset below.
    std::optional<FileReplacement> replacement(std::in_place, config.string());
    const std::string text = "onKickOff 0\n";
    replacement->write(text.data(), text.size());
    // A folder with an entry takes the file's place before the rename.
    fs::remove(config);
    // The entry inside keeps the folder from being replaced as an empty one might be, and shows
    // afterwards that nothing in it was touched.
    fs::create_directories(config / "kept");
    try {
        replacement->commit();
        ADD_FAILURE() << "the rename over a folder succeeded";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(config.string()), std::string::npos)
            << error.what();
    }
    // Destroyed before the folder is listed, so that a new file removed as late as the destructor
    // counts as gone.
    replacement.reset();
    EXPECT_TRUE(fs::is_directory(config / "kept"));
    // No lock file is expected here, unlike after saveConfig, since the test uses FileReplacement
    // directly.
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"config.cfg"});
}

TEST_F(HostConfigFiles, AFileOfTheMostBytesAllowedIsReadAndALargerOneIsNot) {
    const fs::path config = dir / "config.cfg";
    const std::string line = "onKickOff 1\n";
    // One long comment line that leaves room for the 12 bytes of "onKickOff 1\n", so that both
    // together are exactly MostSettingsFileBytes long. The entry comes last, so finding it shows
    // that the file was read to its end.
    std::string text(MostSettingsFileBytes - line.size(), '#');
    text[text.size() - 1] = '\n';
    // Binary mode matters for the count: on Windows, text mode would write each "\n" as two bytes
    // and pass the limit.
    std::ofstream(config, std::ios::binary) << text << line;
    ConfigContents contents = readConfig(config.string());
    EXPECT_TRUE(contents.readable);
    EXPECT_EQ(contents.entries.size(), 1u);

    // A single byte more is enough to be refused.
    std::ofstream(config, std::ios::binary | std::ios::app) << "#";
    contents = readConfig(config.string());
    EXPECT_FALSE(contents.readable);
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_NE(contents.problems[0].message.find("it holds more than " +
                                                std::to_string(MostSettingsFileBytes) + " bytes"),
              std::string::npos)
        << contents.problems[0].message;
    // Nothing is taken from a file that is too large, not even the entry that lies within the
    // limit.
    EXPECT_TRUE(contents.entries.empty());
    // A save has to refuse as well: merging into a file it could not read would lose what the file
    // holds.
    EXPECT_THROW(saveConfig(config.string(), {{"onKickOff", "0"}}, {"onKickOff"}), FileError);
    EXPECT_EQ(fs::file_size(config), MostSettingsFileBytes + 1);
}

// A save is refused when what it would write is past the limit that reading holds to, so that no
// save leaves a file that the next start refuses.
TEST_F(HostConfigFiles, ASaveThatWouldPassTheMostBytesAllowedIsRefused) {
    const fs::path config = dir / "config.cfg";
    // A file at the limit exactly, holding one comment, so a save that adds a line must pass the
    // limit.
    std::string text(MostSettingsFileBytes, '#');
    text[text.size() - 1] = '\n';
    std::ofstream(config, std::ios::binary) << text;
    // Makes sure that the file itself is still accepted, so the refusal below is due to the size
    // of the result.
    ASSERT_TRUE(readConfig(config.string()).readable);
    try {
        saveConfig(config.string(), {{"onKickOff", "1"}}, {"onKickOff"});
        ADD_FAILURE() << "the save passed the limit";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(std::to_string(MostSettingsFileBytes)),
                  std::string::npos)
            << error.what();
    }
    std::ifstream file(config, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"config.cfg", "config.cfg.lock"}));
}

// The id of a process that has ended.
unsigned long anEndedProcess() {
#if defined(_WIN32)
    const intptr_t child =
        _spawnl(_P_NOWAIT, "C:\\windows\\system32\\cmd.exe", "cmd.exe", "/c", "exit", nullptr);
    // The id is asked for while the handle is still open; it cannot be had from a closed one.
    const unsigned long process = GetProcessId(reinterpret_cast<HANDLE>(child));
    int status = 0;
    _cwait(&status, child, 0);
    CloseHandle(reinterpret_cast<HANDLE>(child));
    return process;
#else
    const pid_t child = fork();
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // copied from the test program.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie whose id still counts as a
    // process.
    waitpid(child, nullptr, 0);
    return static_cast<unsigned long>(child);
#endif
}

// Under the lock, a save removes the new files that saves of ended processes left, and only them.
TEST_F(HostConfigFiles, ASaveRemovesWhatSavesOfEndedProcessesLeft) {
    const fs::path config = dir / "config.cfg";
    std::ofstream(config, std::ios::binary) << "onKickOff 1\n";
    const std::string ended = std::to_string(anEndedProcess());
    const std::string running = std::to_string(whole_file::thisProcess());
    // A leftover's name is the settings file's name, the process id, a dash, a number and ".tmp";
    // the number may have several digits.
    const std::vector<std::string> removed{"config.cfg." + ended + "-1.tmp",
                                           "config.cfg." + ended + "-23.tmp"};
    // Each name misses that form, or the condition, in one point: the process still runs, the file
    // is another's, "x" is no number, the number is missing, or the id has an "x" before it.
    const std::vector<std::string> kept{
        "config.cfg." + running + "-1.tmp", "other.cfg." + ended + "-1.tmp",
        "config.cfg." + ended + "-x.tmp", "config.cfg." + ended + ".tmp",
        "config.cfg.x" + ended + "-1.tmp"};
    for (const std::string& name : removed) std::ofstream(dir / name) << "onKickOff 0\n";
    for (const std::string& name : kept) std::ofstream(dir / name) << "onKickOff 0\n";

    saveConfig(config.string(), {{"onKickOff", "0"}}, {"onKickOff"});
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({"config.cfg", "config.cfg.lock"});
    EXPECT_EQ(namesIn(dir), expected);
    EXPECT_EQ(contentsOf(config), "onKickOff 0\n");
}

#if !defined(_WIN32)
// A save keeps the permissions of the file it replaces.
TEST_F(HostConfigFiles, ASaveKeepsTheFilesMode) {
    const fs::path config = dir / "config.cfg";
    // The modes differ in what group and others may do. A usual umask of 022 would turn 0660 into
    // 0640 on a newly created file, so the save has to set the mode itself. Each mode lets the
    // owner write, which the next round needs to reopen the file.
    for (const mode_t mode : {0600u, 0640u, 0604u, 0660u}) {
        std::ofstream(config) << "onKickOff 1\n";
        ASSERT_EQ(chmod(config.c_str(), mode), 0);
        saveConfig(config.string(), {{"onKickOff", "0"}}, {"onKickOff"});
        struct stat status {};
        ASSERT_EQ(stat(config.c_str(), &status), 0);
        // The mask drops the bits that tell the file's type and keeps the permission bits, with
        // set-user-ID, set-group-ID and sticky.
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(contentsOf(config), "onKickOff 0\n");
    }
}

// A pipe in the file's place is refused at once, never waited for, and never written.
TEST_F(HostConfigFiles, APipeIsUnreadableAndNotWaitedFor) {
    const fs::path config = dir / "config.cfg";
    ASSERT_EQ(mkfifo(config.c_str(), 0600), 0);
    // Opening a pipe to read normally blocks until a writer opens it, so the read runs on a thread
    // of its own and the test can notice that it hangs.
    auto read = std::async(std::launch::async, [&] { return readConfig(config.string()); });
    const bool answered = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!answered) {
        // Lets the reader go: a writer that comes and goes ends its wait.
        close(open(config.c_str(), O_WRONLY));
    }
    // The reader must have been let go by now: get waits for it without a limit, as would the
    // future's destructor.
    const ConfigContents contents = read.get();
    EXPECT_TRUE(answered) << "the read waited for a writer";
    EXPECT_FALSE(contents.readable);
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_NE(contents.problems[0].message.find("it is not a regular file"), std::string::npos)
        << contents.problems[0].message;
    // The save runs on this thread, where nothing could release it, so it is tried only once the
    // read has shown that it does not wait.
    if (answered) {
        EXPECT_THROW(saveConfig(config.string(), {{"onKickOff", "0"}}, {"onKickOff"}), FileError);
    }
    struct stat status {};
    // Looks at the path without opening it. A save that had renamed a new file over the pipe would
    // leave a regular file here.
    ASSERT_EQ(lstat(config.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
#endif

}  // namespace
