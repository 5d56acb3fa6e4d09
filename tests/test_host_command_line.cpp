// halvane-host's command line as its users write it: the forms of an option's value, "--", repeated
// options, mistakes and the help text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_line_rules.h"
#include "support/host_program.h"
#include "support/named_case.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The exit statuses the rows expect: 0 also for a run that prints the help, 2 for arguments that
// are refused.
constexpr int Success = 0;
constexpr int BadUsage = 2;

// The run's current folder holds three scripts: "match.txt" sets Halvane_Mode to 2, "-match.txt" to
// 0, "--config=" to 1. Standard input is empty unless the row names one of them. In the arguments
// and texts, {dir} stands for that folder.
struct CommandLineRow {
    std::vector<std::string> arguments;
    int exitStatus;
    // Each text is sought by itself, so neither their order nor other output counts; a "\n" at the
    // end of a text also fixes where its line ends.
    std::vector<std::string> texts;  // what standard output and error together hold
    std::string input = "empty.txt";
};

// Each script sets a different value, so the cvar line tells which one was read: in
// ADashAfterTwoDashesIsStandardInputToo the 0 shows that standard input, fed from "-match.txt",
// was the script. A row without .input falls back to "empty.txt". A row's name becomes part of its
// test's folder name, so names must be unique and fit for a file name.
const NamedCase<CommandLineRow> commandLineCases[] = {
    {"AValueAfterAnEqualsSign",
     {.arguments = {"--config={dir}/settings.cfg", "match.txt"},
      .exitStatus = Success,
      .texts = {"settings file {dir}/settings.cfg\n", "cvar Halvane_Mode = 2\n"}}},
    {"AScriptNamedWithADashAfterTwoDashes",
     {.arguments = {"--no-config", "--", "-match.txt"},
      .exitStatus = Success,
      .texts = {"cvar Halvane_Mode = 0\n"}}},
    {"AnArgumentWithADashIsAnOptionBeforeTwoDashes",
     {.arguments = {"--no-config", "-match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: unknown option -match.txt\n"}}},
    {"ADashIsStandardInput",
     {.arguments = {"--no-config", "-"},
      .exitStatus = Success,
      .texts = {"cvar Halvane_Mode = 2\n"},
      .input = "match.txt"}},
    {"ADashAfterTwoDashesIsStandardInputToo",
     {.arguments = {"--no-config", "--", "-"},
      .exitStatus = Success,
      .texts = {"cvar Halvane_Mode = 0\n"},
      .input = "-match.txt"}},
    {"AModuleOfADash",
     {.arguments = {"--no-config", "--module", "-", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --module needs a file, not \"-\": it cannot be standard input or "
                "output (./- is a file named \"-\")\n"}}},
    {"ASettingsFileOfADash",
     {.arguments = {"--config=-", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --config needs a file, not \"-\""}}},
    {"ARepeatedOption",
     {.arguments = {"--config", "a.cfg", "--config", "b.cfg", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --config may be given only once\n"}}},
    {"ARepeatedFlag",
     {.arguments = {"--no-config", "--no-config", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --no-config may be given only once\n"}}},
    // After "--" an argument is the script, whatever it looks like: "--config=" is one word.
    {"AScriptNamedLikeAnEmptyOptionAfterTwoDashes",
     {.arguments = {"--no-config", "--", "--config="},
      .exitStatus = Success,
      .texts = {"cvar Halvane_Mode = 1\n"}}},
    // An option's value is its own, even one that looks like an option with an empty value.
    {"AValueThatLooksLikeAnEmptyOption",
     {.arguments = {"--config", "--module=", "match.txt"},
      .exitStatus = Success,
      .texts = {"settings file --module=\n", "cvar Halvane_Mode = 2\n"}}},
    {"AnUnknownOption",
     {.arguments = {"--frobnicate", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: unknown option --frobnicate\nTry halvane-host --help.\n"}}},
    {"AnUnknownOptionWithAValue",
     {.arguments = {"--frobnicate=1"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: unknown option --frobnicate=1\n"}}},
    {"AValueMissing",
     {.arguments = {"--no-config", "--screenshot"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --screenshot needs a value\n"}}},
    {"AnEmptyValueAfterAnEqualsSign",
     {.arguments = {"--config=", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --config needs a path, not an empty text\n"}}},
    {"AFlagGivenAValue",
     {.arguments = {"--json=yes", "match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: --json takes no value\n"}}},
    {"TwoScripts",
     {.arguments = {"--no-config", "match.txt", "--", "-match.txt"},
      .exitStatus = BadUsage,
      .texts = {"halvane-host: one script at a time, not match.txt and -match.txt\n"}}},
    {"TheHelpNamesEveryOption",
     {.arguments = {"--help"},
      .exitStatus = Success,
      .texts = {"usage: halvane-host ", "\n  SCRIPT ", "\n  -h,--help ", "\n  --module PATH ",
                "\n  --config FILE ", "\n  --no-config ", "\n  --json ", "\n  --screenshot FILE ",
                "\n  --hover LABEL ", "\n  --version ",
                "after \"--\" every\nargument is the script", "\nExit status: "}}},
    {"TheShortHelp",
     {.arguments = {"-h"}, .exitStatus = Success, .texts = {"usage: halvane-host "}}},
};

// Gives each row a folder of its own, filled before the run and removed after it, so no row sees
// files another has left.
class HostCommandLine : public ::testing::TestWithParam<NamedCase<CommandLineRow>> {
protected:
    void SetUp() override {
        dir = testFolder("halvane-host-command-line-" + std::string(GetParam().name));
        // An interrupted earlier run may have left the folder behind, since TearDown did not get
        // to it then.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "match.txt", std::ios::binary) << "Halvane_Mode 2\n";
        std::ofstream(dir / "-match.txt", std::ios::binary) << "Halvane_Mode 0\n";
        std::ofstream(dir / "--config=", std::ios::binary) << "Halvane_Mode 1\n";
        // Opening the stream creates the file and nothing is written to it, so a program that
        // reads it as standard input meets the end at once.
        std::ofstream(dir / "empty.txt", std::ios::binary).flush();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Takes the text by value and returns the altered copy, so the shared table of rows stays as
    // it is. With a folder /tmp/x, "{dir}/settings.cfg" becomes "/tmp/x/settings.cfg".
    std::string expanded(std::string text) const {
        // The search starts again from the front after each replacement, so the folder's own path
        // must not hold "{dir}", or the loop would not end. The 5 is the length of "{dir}".
        for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
            text.replace(at, 5, dir.string());
        return text;
    }

    fs::path dir;
};

TEST_P(HostCommandLine, IsReadByTheProgramsRules) {
    const CommandLineRow& row = GetParam().row;
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) arguments.push_back(expanded(argument));
    HostRunOptions options;
    // Plain names such as match.txt and "--config=" are found from here, so the arguments can be
    // written as a user would type them.
    options.workingFolder = dir.string();
    options.errorsToo = true;
    options.inputPath = (dir / row.input).string();
    const ProgramRun run = runHostProgram(arguments, options);
    std::string output;  // the lines, each ended by a line feed, whatever the system ends them with
    for (const std::string& line : run.lines) output += line + "\n";
    // An EXPECT lets the texts be checked even when the status differs, and the output goes into
    // the failure message.
    EXPECT_EQ(run.exitStatus, row.exitStatus) << output;
    for (const std::string& text : row.texts)
        EXPECT_NE(output.find(expanded(text)), std::string::npos) << text << "\n" << output;
}

// GoogleTest requires the generated names to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Runs, HostCommandLine, ::testing::ValuesIn(commandLineCases), CaseName{});

}  // namespace

namespace {

// A name of an open descriptor is refused as the settings file before anything is opened: it would
// be written through, into whatever the descriptor is. The picture may go to one.
class DescriptorAsSettingsFile : public ::testing::TestWithParam<const char*> {};

// Calls the parser in this process, so a refusal is seen as a UsageError rather than as an exit
// status.
TEST_P(DescriptorAsSettingsFile, IsRefused) {
#if defined(_WIN32)
    // The skip returns from the test, so nothing below runs on Windows, though it is still
    // compiled there.
    GTEST_SKIP() << "Windows has no names of open descriptors";
#endif
    const std::string name = GetParam();
    const char* const config[] = {"halvane-host", "--config", name.c_str(), "match.txt"};
    try {
        // The count takes in the program's name: 4 is name, option, value and script.
        parseCommandLine(4, config);
        // Marks the failure without leaving the test, so the picture is still checked below.
        ADD_FAILURE() << name << " was taken as a settings file";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "--config " + name + " names an open descriptor, not a settings file");
    }
    const char* const picture[] = {"halvane-host", "--no-config", "--screenshot", name.c_str(),
                                   "match.txt"};
    // The same name is accepted for the picture and comes back letter for letter, the doubled
    // slash of "/dev//stdout" included.
    EXPECT_EQ(parseCommandLine(5, picture).screenshotPath, name);
}

// "/dev//stdout" names the same file as "/dev/stdout" but differs as text, so a plain comparison
// of the two spellings would miss it.
INSTANTIATE_TEST_SUITE_P(Names, DescriptorAsSettingsFile,
                         ::testing::Values("/dev/stdout", "/dev/stderr", "/dev/fd/1",
                                           "/proc/self/fd/1", "/dev//stdout"));

}  // namespace
