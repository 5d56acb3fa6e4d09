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
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Each host switches its own variable on and off this many times, saving at every change.
constexpr int Toggles = 100;

std::string toggling(const std::string& variable) {
    std::string script;
    for (int i = 0; i < Toggles; ++i) script += variable + " 1\n" + variable + " 0\n";
    return script + variable + " 1\n";
}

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

    std::vector<ProgramRun> runs(variables.size());
    std::vector<std::thread> hosts;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const fs::path script = dir / ("script-" + variables[i] + ".txt");
        std::ofstream(script, std::ios::binary) << toggling(variables[i]);
        hosts.emplace_back([&, i, script] {
            runs[i] =
                runHostProgram({"--json", "--config", config.string(), script.string()}, "", {});
        });
    }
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
    EXPECT_EQ(linesPerName(config), expected);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"config.cfg", "config.cfg.lock",
                                              "script-onGameJoin.txt", "script-onKickOff.txt"}));
    fs::remove_all(dir);
}

}  // namespace
