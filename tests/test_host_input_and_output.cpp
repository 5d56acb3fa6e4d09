// halvane-host's script that cannot be read, output that cannot be written and a plugin that
// crashes: failures, never a finished match.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "script_input.h"
#include "support/device_nodes.h"
#include "support/host_program.h"
#include "support/json_output.h"
#include "support/module_files.h"
#include "support/named_case.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;  // their runtimes reserve more address space than any limit
#else
constexpr bool Sanitized = false;
#endif
#if defined(_WIN32)
constexpr bool PosixSystem = false;
#else
constexpr bool PosixSystem = true;
#endif

// Room for the program and its threads, far less than an endless line would take.
constexpr std::size_t MemoryLimitKiB = std::size_t{1} << 20;

struct RunCase {
    // Makes what the run needs in the test's folder and returns the arguments.
    std::function<std::vector<std::string>(const fs::path& folder, HostRunOptions& options)> setUp;
    std::string error;  // the line on standard error, "{script}" standing for script.txt's path
    bool needsAMemoryLimit = false;
    bool needsPosix = false;  // POSIX descriptors, devices or files
};

class HostProgramFailure : public ::testing::TestWithParam<NamedCase<RunCase>> {
protected:
    void SetUp() override {
        dir = testFolder("halvane-host-failure-" + std::string(GetParam().name));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The run fails with exit status 1 and says why on standard error.
TEST_P(HostProgramFailure, IsReportedAndTheRunFails) {
    const RunCase& c = GetParam().row;
    if (c.needsPosix && !PosixSystem)
        GTEST_SKIP() << "the case needs POSIX descriptors, devices or files";
    if (c.needsAMemoryLimit && Sanitized) GTEST_SKIP() << "no memory limit under a sanitizer";
    HostRunOptions options;
    options.errorsPath = (dir / "errors.txt").string();
    if (c.needsAMemoryLimit) options.memoryLimitKiB = MemoryLimitKiB;
    const std::vector<std::string> arguments = c.setUp(dir, options);
    const ProgramRun run = runHostProgram(arguments, options);
    std::ifstream errors(dir / "errors.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(errors, line);) lines.push_back(line);
    EXPECT_EQ(run.exitStatus, 1) << ::testing::PrintToString(lines);
    const std::string expected = replaced(c.error, "{script}", (dir / "script.txt").string());
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << ::testing::PrintToString(lines) << "\nexpected\n"
        << expected;
}

std::string scriptIn(const fs::path& folder, const std::string& text) {
    const fs::path path = folder / "script.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Standard output into a device on which every write fails.
std::function<std::vector<std::string>(const fs::path&, HostRunOptions&)> intoAFullDevice(
    std::vector<std::string> arguments) {
    return [arguments](const fs::path& folder, HostRunOptions& options) {
        options.outputPath = fullDevice(folder);
        std::vector<std::string> all = arguments;
        if (all.empty() || all.front() != "--help") {
            all.push_back(scriptIn(folder, "Halvane_Mode 1\n"));
        }
        return all;
    };
}

const std::string Full = "halvane-host: cannot write the output: No space left on device";

const NamedCase<RunCase> failureCases[] = {
    // A script that cannot be read on is no finished match.
    {"AScriptThatFailsToRead",
     {.setUp =
          [](const fs::path&, HostRunOptions&) {
              return std::vector<std::string>{"--no-config", "/proc/self/mem"};
          },
      .error = "halvane-host: cannot read the script /proc/self/mem: Input/output error",
      .needsPosix = true}},
    {"AClosedStandardInput",
     {.setUp =
          [](const fs::path&, HostRunOptions& options) {
              options.inputClosed = true;
              return std::vector<std::string>{"--no-config"};
          },
      .error = "halvane-host: cannot read standard input: it is closed",
      .needsPosix = true}},
    {"ALineWithoutEndUnderAMemoryLimit",
     {.setUp =
          [](const fs::path&, HostRunOptions&) {
              return std::vector<std::string>{"--no-config", "/dev/zero"};
          },
      .error = "halvane-host: cannot read the script /dev/zero: its line 1 is longer than " +
               std::to_string(MostScriptLineBytes) + " bytes",
      .needsAMemoryLimit = true,
      .needsPosix = true}},
    {"ALineTooLong",
     {.setUp =
          [](const fs::path& folder, HostRunOptions&) {
              return std::vector<std::string>{
                  "--no-config",
                  scriptIn(folder, "Halvane_Mode 1\n" + std::string(MostScriptLineBytes + 1, 'x') +
                                       "\nHalvane_Mode 2\n")};
          },
      .error = "halvane-host: cannot read the script {script}: its line 2 is longer "
               "than " +
               std::to_string(MostScriptLineBytes) + " bytes"}},
    // Output that is lost is no finished match either.
    {"JsonIntoAFullDevice",
     {.setUp = intoAFullDevice({"--json", "--no-config"}), .error = Full, .needsPosix = true}},
    {"TextIntoAFullDevice",
     {.setUp = intoAFullDevice({"--no-config"}), .error = Full, .needsPosix = true}},
    {"HelpIntoAFullDevice",
     {.setUp = intoAFullDevice({"--help"}), .error = Full, .needsPosix = true}},
    {"AClosedStandardOutput",
     {.setUp =
          [](const fs::path& folder, HostRunOptions& options) {
              options.outputClosed = true;
              return std::vector<std::string>{"--json", "--no-config",
                                              scriptIn(folder, "Halvane_Mode 1\n")};
          },
      .error = "halvane-host: cannot write the output: it is closed",
      .needsPosix = true}},
};

INSTANTIATE_TEST_SUITE_P(Runs, HostProgramFailure, ::testing::ValuesIn(failureCases), CaseName());

// A plugin that crashes takes the program with it, but not without a word: one line on standard
// error names the crash and the plugin's call under way, and the program ends as the crash ends
// it (POSIX: by the same signal).
struct CrashCase {
    const char* fixture;
    const char* crash;  // as the line names it
    int signal;         // POSIX
};

class HostProgramCrash : public ::testing::TestWithParam<NamedCase<CrashCase>> {};

TEST_P(HostProgramCrash, IsOneLineNamingTheCallThenTheSameEnd) {
    const CrashCase& c = GetParam().row;
    const fs::path dir = testFolder("halvane-host-crash-" + std::string(GetParam().name));
    fs::create_directories(dir);
    const std::string module = fixtureModulePath(c.fixture);
    HostRunOptions options;
    options.errorsPath = (dir / "errors.txt").string();
    options.inputPath = scriptIn(dir, "page\n");
    const ProgramRun run = runHostProgram({"--no-config", "--module", module}, options);
    // The shell that runs the program may add its own word ("Aborted") after the program's, and a
    // sanitizer its report.
    std::vector<std::string> lines;
    {
        std::ifstream errors(dir / "errors.txt");
        for (std::string line; std::getline(errors, line);) {
            if (line.rfind("halvane-host", 0) == 0) lines.push_back(line);
        }
    }
    EXPECT_EQ(lines,
              std::vector<std::string>{"halvane-host: the plugin crashed (" + std::string(c.crash) +
                                       ") in drawSettingsPage of " + module});
    // A sanitizer that takes the crash on ends the program its own way.
    if (PosixSystem && !Sanitized) {
        EXPECT_EQ(run.exitStatus, 128 + c.signal);
    }
    removeTestFolder(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, HostProgramCrash,
    ::testing::Values(
        NamedCase<CrashCase>{"Aborts",
                             {.fixture = "crashes_in_page", .crash = "SIGABRT", .signal = SIGABRT}},
        NamedCase<CrashCase>{"WritesThroughANullPointer",
                             {.fixture = "faults_in_page",
                              .crash = PosixSystem ? "SIGSEGV" : "EXCEPTION_ACCESS_VIOLATION",
                              .signal = SIGSEGV}}),
    CaseName());

// A script line of the most bytes allowed is still read, and carried out.
TEST(HostProgramScript, ALineOfTheMostBytesAllowedIsRead) {
    const fs::path dir = testFolder("halvane-host-longest-line");
    fs::create_directories(dir);
    const std::string comment = "# " + std::string(MostScriptLineBytes - 2, 'x');
    const std::string script = scriptIn(dir, comment + "\nHalvane_Mode 2\n");
    const ProgramRun run = runHostProgram({"--no-config", script}, {});
    fs::remove_all(dir);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "cvar Halvane_Mode = 2"),
              run.lines.end())
        << ::testing::PrintToString(run.lines);
}

// With --json every line of standard output is JSON, whatever the plugin prints there; what it
// prints goes to standard error.
TEST(HostProgramJson, ThePluginsPrintsStayOffStandardOutput) {
#if defined(_WIN32)
    GTEST_SKIP() << "the module that prints is built for POSIX systems";
#endif
    const fs::path dir = testFolder("halvane-host-plugin-prints");
    fs::create_directories(dir);
    const std::string script = scriptIn(dir, "faultyValue 1\n");
    HostRunOptions options;
    options.errorsPath = (dir / "errors.txt").string();
    const ProgramRun run = runHostProgram(
        {"--json", "--no-config", "--module", fixtureModulePath("prints_in_onload"), script},
        options);
    std::ifstream errorsFile(dir / "errors.txt");
    const std::string errors((std::istreambuf_iterator<char>(errorsFile)), {});
    fs::remove_all(dir);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_FALSE(run.lines.empty());
    for (const std::string& line : run.lines) EXPECT_TRUE(parseJsonObject(line)) << line;
    EXPECT_NE(errors.find("the faulty plugin speaks"), std::string::npos) << errors;
}

}  // namespace
