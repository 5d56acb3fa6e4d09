// halvane-host's settings file shared by hosts that run at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host_program.h"
#include "support/json_output.h"
#include "support/module_files.h"
#include "support/named_case.h"
#include "support/test_folder.h"

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <signal.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <atomic>
#  include <chrono>
#endif

namespace {

namespace fs = std::filesystem;

// Each host switches its own variable on and off this many times, saving at every change.
constexpr int Toggles = 100;

// Gives 2 * 100 + 1 = 201 lines. For a variable that starts at 0 each line is a change, and the
// closing 1 fixes the value the file must end with.
std::string toggling(const std::string& variable) {
    std::string script;
    for (int i = 0; i < Toggles; ++i) script += variable + " 1\n" + variable + " 0\n";
    return script + variable + " 1\n";
}

// Counts whole lines, value included: "onKickOff 0" and "onKickOff 1" are separate keys, and a
// line written twice counts 2. A file that cannot be opened gives an empty map.
std::map<std::string, int> linesPerName(const fs::path& config) {
    std::ifstream file(config, std::ios::binary);
    std::map<std::string, int> count;
    for (std::string line; std::getline(file, line);) ++count[line];
    return count;
}

TEST(HostProgramSettingsFile, TwoHostsSavingAtOnceKeepEachOthersChanges) {
    const fs::path dir = testFolder("halvane-host-test-two-hosts");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path config = dir / "config.cfg";
    const std::vector<std::string> variables{"onKickOff", "onGameJoin"};

    // Sized before the threads start and not resized after, so each thread can write its own
    // element without a lock.
    std::vector<ProgramRun> runs(variables.size());
    std::vector<std::thread> hosts;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const fs::path script = dir / ("script-" + variables[i] + ".txt");
        std::ofstream(script, std::ios::binary) << toggling(variables[i]);
        // i and script are captured by value because they change or end with the loop's round
        // while the thread may still run; what is captured by reference outlives the joins below.
        hosts.emplace_back([&, i, script] {
            runs[i] =
                runHostProgram({"--json", "--config", config.string(), script.string()}, "", {});
        });
    }
    // Both results are complete only after the joins, and a std::thread destroyed while joinable
    // would end the whole test program.
    for (std::thread& host : hosts) host.join();

    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(variables[i]);
        EXPECT_EQ(runs[i].exitStatus, 0);
        for (const std::string& line : runs[i].lines) {
            auto object = parseJsonObject(line);
            ASSERT_TRUE(object) << line;
            EXPECT_NE(object->value("what", ""), "error") << line;
        }
    }
    // Each variable once, with the last value its own host gave it.
    const std::map<std::string, int> expected{{"# halvane-host settings: one NAME VALUE a line", 1},
                                              {"Halvane_Mode 0", 1},
                                              {"onKickOff 1", 1},
                                              {"onGameJoin 1", 1},
                                              {"onGameStart 0", 1}};
    // A host that saved its own stale view over the other's would leave, say, "onGameJoin 0" here,
    // and a merge that appended would show a count of 2.
    EXPECT_EQ(linesPerName(config), expected);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no set order. The exact list also shows that the lock
    // file stays after the hosts end while no temporary file does.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"config.cfg", "config.cfg.lock",
                                              "script-onGameJoin.txt", "script-onKickOff.txt"}));
    fs::remove_all(dir);
}

#if !defined(_WIN32)
// The variable already in the file keeps its place and the others follow with 0. A file that
// existed before the save gets no heading comment, unlike one the host creates.
const std::string SavedAfterOnKickOff0 =
    "onKickOff 0\nHalvane_Mode 0\nonGameJoin 0\nonGameStart 0\n";

struct HeldLockCase {
    int operation;  // how the test holds the lock: LOCK_EX or LOCK_SH, as a reader would
};

// Each row's name also goes into its folder's name, so the two cases do not share a config or a
// lock file.
class HostProgramHeldLock : public ::testing::TestWithParam<NamedCase<HeldLockCase>> {};

// The test holds the lock itself: the host's save waits, says so after a while, and saves once
// the lock is released.
TEST_P(HostProgramHeldLock, ASaveWaitsUntilTheLockIsReleased) {
    const fs::path dir = testFolder("halvane-host-test-held-lock-" + std::string(GetParam().name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path config = dir / "config.cfg";
    const fs::path script = dir / "script.txt";
    // The host's errors go to a file because the test must read them while the host still runs;
    // run is filled only when it ends.
    const fs::path errors = dir / "errors.txt";
    std::ofstream(config, std::ios::binary) << "onKickOff 1\n";
    std::ofstream(script, std::ios::binary) << "onKickOff 0\n";
    const std::string lockPath = config.string() + ".lock";
    // A flock lock belongs to the open file description, so a host that inherited this descriptor
    // would keep the lock held after the close below; O_CLOEXEC prevents that.
    const int lock = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    // Taken before the host starts, since otherwise it could save first and never have to wait.
    ASSERT_EQ(flock(lock, GetParam().row.operation), 0);

    std::atomic<bool> ended{false};
    ProgramRun run;
    std::thread host([&] {
        HostRunOptions options;
        options.errorsPath = errors.string();
        run = runHostProgram({"--config", config.string(), script.string()}, options);
        ended = true;
    });
    const std::string waiting =
        "halvane-host: waiting for the lock on " + lockPath + " held by another halvane-host";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool saidItWaits = false;
    while (!saidItWaits && std::chrono::steady_clock::now() < deadline) {
        // Read before the file is: if the host had already ended, the look that follows sees all
        // it wrote. The other order could miss a message written between the two.
        const bool endedBefore = ended;
        saidItWaits = contentsOf(errors).find(waiting) != std::string::npos;
        if (endedBefore) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(saidItWaits) << contentsOf(errors);
    // These checks are EXPECT and not ASSERT, because returning here would leave the lock held and
    // destroy a thread that was not joined.
    EXPECT_EQ(contentsOf(config), "onKickOff 1\n") << "saved while the lock was held";
    // Closes the only descriptor of this lock, which releases it and lets the waiting save go on.
    close(lock);
    host.join();
    EXPECT_EQ(run.exitStatus, 0) << contentsOf(errors);
    EXPECT_EQ(contentsOf(config), SavedAfterOnKickOff0);
    fs::remove_all(dir);
}

// A shared lock holds up only those who ask for an exclusive one, so the Shared row also shows
// that the host does not save under a shared lock.
INSTANTIATE_TEST_SUITE_P(Holders, HostProgramHeldLock,
                         ::testing::Values(NamedCase<HeldLockCase>{"Exclusive", {LOCK_EX}},
                                           NamedCase<HeldLockCase>{"Shared", {LOCK_SH}}),
                         CaseName());

// Signals that end the program come while it saves, again and again: no save is left half done.
// The script is a pipe the test keeps open, so the program is still running when each signal
// comes, however fast it saves; the delay before the signal only moves where in its saves it
// lands.
TEST(HostProgramSettingsFile, ATerminationSignalLetsASaveUnderWayEndFirst) {
    const fs::path dir = testFolder("halvane-host-test-terminated-saves");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path config = dir / "config.cfg";
    const fs::path script = dir / "script.fifo";
    const fs::path output = dir / "output.txt";
    // A large file makes each save take a while.
    const std::string comments(1 << 20, '#');
    // Written once, before the rounds: each later round starts from the file that the previous,
    // signalled run left.
    std::ofstream(config, std::ios::binary) << comments << "\nonKickOff 1\n";
    ASSERT_EQ(mkfifo(script.c_str(), 0600), 0);
    // 402 lines of 12 bytes make 4824, well within a Linux pipe's default buffer of 64 KiB, so the
    // write below finishes before there is a reader.
    const std::string lines = toggling("onKickOff") + toggling("onKickOff");
    const std::string program = besideTests(HALVANE_HOST_FILE);
    constexpr int Rounds = 12;
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Twelve rounds give each of the three signals four turns, each with a different delay.
        const int signal = signals[round % 3];
        // Both ends, so that neither this open nor the program's waits for the other.
        const int feed = open(script.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(feed, 0);
        ASSERT_EQ(write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        const pid_t child = fork();
        if (child == 0) {
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execl(program.c_str(), program.c_str(), "--config", config.c_str(), script.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit skips the exit handlers and stream buffers
            // copied from the test program, and the status 127 then fails the check for a signal.
            _exit(127);
        }
        ASSERT_GT(child, 0);
        // From 150 ms in round 0 to 150 + 40 * 11 = 590 ms in the last.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 40 * round));
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // With the program gone this was the last open end, so unread lines are dropped and the
        // next round starts with an empty pipe.
        close(feed);
        // The program must end by the signal itself; a normal exit, even with status 0, fails
        // here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "status " << status << ": " << contentsOf(output);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // Only a leftover temporary file counts as a save cut short; the lock file may stay.
            if (name.ends_with(".tmp")) left.push_back(name);
        }
        EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
        const std::string saved = contentsOf(config);
        // Checks that the long comment is whole and the variable's line follows it. The value is
        // left open, as it depends on where the signal landed.
        EXPECT_EQ(saved.rfind(comments + "\nonKickOff ", 0), 0u) << saved.substr(comments.size());
    }
    fs::remove_all(dir);
}
#endif

}  // namespace
