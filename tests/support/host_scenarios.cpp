#include "support/host_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "module_file.h"
#include "module_version.h"
#include "support/host_program.h"
#include "support/json_output.h"
#include "support/line_diff.h"
#include "support/module_files.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
// Being false drops the scenarios marked native only and leaves the lookup lines out of the
// comparison.
constexpr bool nativeBuild = false;
// A library the system's search would find, and the current folder of a run does not hold.
const std::string SystemLibrary = "kernel32.dll";
#else
constexpr bool nativeBuild = true;
const std::string SystemLibrary = "libc.so.6";
#endif
// What the Halvane module's load names.
const std::string PluginAndVersion = "Pellory " HALVANE_MODULE_VERSION;
// Only the stand-in desktop shows the host's window look-ups.
constexpr bool windowLookupsVisible = nativeBuild;

// The values a "setup" setting may have. ConfigSetup::File has no name here, so a file cannot ask
// for it.
const std::map<std::string, ConfigSetup>& setupNames() {
    static const std::map<std::string, ConfigSetup> names{
        {"link", ConfigSetup::Link},
        {"unreadable", ConfigSetup::Unreadable},
        {"folder", ConfigSetup::Folder},
        {"under-a-file", ConfigSetup::UnderAFile},
        {"read-only-folder", ConfigSetup::ReadOnlyFolder},
        {"lock-file-link", ConfigSetup::LockFileLink},
        {"read-only-lock-file", ConfigSetup::ReadOnlyLockFile},
    };
    return names;
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at every step and the
// loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// `\n` a line feed, `\0` a NUL byte; every other byte as it is.
std::string unescaped(const std::string& line) {
    std::string text;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\\' && at + 1 < line.size() &&
            (line[at + 1] == 'n' || line[at + 1] == '0')) {
            text += line[at + 1] == 'n' ? '\n' : '\0';
            ++at;
        } else {
            text += line[at];
        }
    }
    return text;
}

// The inverse of unescaped(), for lines the program printed.
std::string escaped(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\0') {
            line += "\\0";
        } else {
            line += c;
        }
    }
    return line;
}

// A word written as two double quotes stands for an empty argument, which splitting at spaces
// could not give otherwise. So a "" b makes three words, the middle one empty. Quotes have no
// other meaning, and a word cannot contain a space.
std::vector<std::string> spaceSeparated(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word == "\"\"" ? std::string() : word);
    return words;
}

// Reads N.expected into `run`, and the scenario's own settings when `first`.
void readExpected(const fs::path& path, bool first, ScriptRun& run, Scenario& scenario) {
    // If the file does not exist the loop does not run, and the run is left with no expected
    // lines. A new scenario can therefore start from its script alone and have this file written
    // in update mode.
    std::ifstream file(path, std::ios::binary);
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + why);
        };
        // A line that starts with a hash and a space is a setting wherever it stands, so output of
        // that form cannot be expected.
        if (line.rfind("# ", 0) != 0) {
            // These three lists grow together: the same index gives the line to compare, the line
            // as the file spells it and its line number for messages.
            run.expected.push_back(unescaped(line));
            run.written.push_back(line);
            run.expectedNumbers.push_back(number);
            continue;
        }
        run.settings.push_back(line);
        const std::string setting = line.substr(2);
        // Only the first colon and space split the setting, so a value may contain more of them.
        // "exit: 2" gives the key "exit" and the value "2"; "native only" is all key, with an
        // empty value.
        const std::size_t colon = setting.find(": ");
        const std::string key = setting.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : setting.substr(colon + 2);
        if (key == "arguments") {
            run.arguments = spaceSeparated(value);
        } else if (key == "exit") {
            run.exitStatus = std::stoi(value);
        } else if (key == "kinds") {
            run.kinds = spaceSeparated(value);
        } else if (setting == "input: standard") {
            run.scriptOnStandardInput = true;
        } else if (key == "script") {
            // May contain placeholders, which are expanded when the scenario is played.
            run.scriptPath = value;
        } else if (setting == "configuration folder: none") {
            // Tested as a whole setting ahead of the general key below, which would otherwise take
            // "none" as the folder's name.
            run.noConfigFolder = true;
        } else if (key == "configuration folder") {
            run.userConfigFolder = value;
        } else if (key == "working folder") {
            run.workingFolder = value;
        } else if (setting == "output: text") {
            run.textOutput = true;
        } else if (first && key == "setup") {
            // The setup belongs to the whole scenario, so it is accepted in 1.expected only; in a
            // later file it ends in the failure below.
            auto setup = setupNames().find(value);
            if (setup == setupNames().end()) fail("no setup named " + value);
            scenario.setup = setup->second;
        } else if (first && setting == "native only") {
            scenario.nativeOnly = true;
        } else {
            // An unknown setting throws, so a misspelt one cannot pass unnoticed.
            fail("no setting " + setting);
        }
    }
}

Scenario loadScenario(const fs::path& folder, const std::string& shownRoot) {
    Scenario scenario;
    scenario.name = folder.filename().string();
    scenario.folder = folder.string();
    // Runs count from 1 up to the first missing number: with 1.txt, 2.txt and 4.txt there are two
    // runs.
    for (int number = 1; fs::exists(folder / (std::to_string(number) + ".txt")); ++number) {
        const std::string stem = std::to_string(number);
        ScriptRun run;
        run.script = contentsOf(folder / (stem + ".txt"));
        // This path is for messages only. Rewriting goes through the scenario's real folder.
        run.expectedFile = shownRoot + "/" + scenario.name + "/" + stem + ".expected";
        readExpected(folder / (stem + ".expected"), number == 1, run, scenario);
        scenario.runs.push_back(run);
    }
    if (scenario.runs.empty()) throw std::runtime_error(folder.string() + ": no 1.txt");
    if (fs::exists(folder / "before.cfg"))
        scenario.configBefore = contentsOf(folder / "before.cfg");
    if (fs::exists(folder / "after.cfg")) scenario.configAfter = contentsOf(folder / "after.cfg");
    return scenario;
}

// One scenario's temporary folder and the settings file in it.
class ScenarioFolder {
public:
    // Clears what an interrupted earlier run may have left, because the check afterwards reports
    // files it does not know.
    explicit ScenarioFolder(const Scenario& scenario)
        : scenario_(scenario), dir_(testFolder("halvane-host-test-" + scenario.name)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScenarioFolder() {
        // Whatever a scenario took away, the folder can go.
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        const fs::path config = dir_ / "config.cfg";
        // Changing permissions follows links, so a link is left alone. The error code overloads
        // keep exceptions from leaving the destructor.
        if (fs::exists(config, ignored) && !fs::is_symlink(config, ignored))
            fs::permissions(config, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }
    ScenarioFolder(const ScenarioFolder&) = delete;
    ScenarioFolder& operator=(const ScenarioFolder&) = delete;

    const fs::path& dir() const { return dir_; }
    fs::path configPath() const {
        // The parent here is an ordinary file, so neither the settings nor a folder for them can
        // be made at this path.
        if (scenario_.setup == ConfigSetup::UnderAFile) return dir_ / "notafolder" / "config.cfg";
        return dir_ / "config.cfg";
    }
    std::string expand(const std::string& text) const {
        const std::string build = fs::path(besideTests("")).parent_path().string();
        std::string out = replaced(text, "{config}", configPath().string());
        out = replaced(out, "{dir}", dir_.string());
        out = replaced(out, "{no-record-module}", build + "/" FIXTURE_NO_RECORD_FILE);
        out = replaced(out, "{wrong-version-module}", build + "/" FIXTURE_WRONG_API_VERSION_FILE);
        out = replaced(out, "{module-file}", HALVANE_MODULE_FILE);
        out = replaced(out, "{module-suffix}", FIXTURE_MODULE_SUFFIX);
        out = replaced(out, "{system-library}", SystemLibrary);
        // This must come before {plugin}, which its own replacement contains: {loaded} becomes
        // "loaded {plugin}", and the next step fills in the name and version.
        out = replaced(out, "{loaded}", "loaded {plugin}");
        out = replaced(out, "{plugin}", PluginAndVersion);
        return replaced(out, "{build}", build);
    }
    // A line the program printed, as an expected file would write it.
    std::string unexpanded(const std::string& line) const {
        const std::string build = fs::path(besideTests("")).parent_path().string();
        // Longer paths go first. The settings path begins with the folder's path, so replacing the
        // folder first would leave {dir}/config.cfg where {config} belongs. The module paths come
        // before {build} for the same reason.
        std::string out = replaced(line, configPath().string(), "{config}");
        out = replaced(out, dir_.string(), "{dir}");
        out = replaced(out, build + "/" FIXTURE_NO_RECORD_FILE, "{no-record-module}");
        out = replaced(out, build + "/" FIXTURE_WRONG_API_VERSION_FILE, "{wrong-version-module}");
        out = replaced(out, build, "{build}");
        // The test plugins in the build folder, by their names as tests/CMakeLists.txt gives them.
        // Written without std::regex, whose inlined code GCC's sanitizer builds warn about.
        const std::string folder = "{build}/";
        const std::string suffix = FIXTURE_MODULE_SUFFIX;
        for (std::size_t at = out.find(folder); at != std::string::npos;
             at = out.find(folder, at + 1)) {
            // Steps over the letters, digits and underscores of the module's name. With the suffix
            // .so, {build}/some_plugin.so becomes {build}/some_plugin{module-suffix}; a path with
            // no name, or with another ending, stays as it is.
            std::size_t end = at + folder.size();
            while (end < out.size() &&
                   (std::isalnum(static_cast<unsigned char>(out[end])) || out[end] == '_'))
                ++end;
            if (end > at + folder.size() && out.compare(end, suffix.size(), suffix) == 0)
                out.replace(end, suffix.size(), "{module-suffix}");
        }
        // The reverse order of expand(): the name and version must have become {plugin} before the
        // longer phrase can be found.
        out = replaced(out, PluginAndVersion, "{plugin}");
        out = replaced(out, "loaded {plugin}", "{loaded}");
        return escaped(out);
    }

    void prepareConfig() const {
        switch (scenario_.setup) {
        case ConfigSetup::File:
            // An empty text means that no settings file exists before the first run, not that an
            // empty one does.
            if (!scenario_.configBefore.empty()) writeFile(configPath(), scenario_.configBefore);
            break;
        case ConfigSetup::Link:
            fs::create_directories(dir_ / "real");
            writeFile(dir_ / "real" / "settings.cfg", scenario_.configBefore);
            // The link's target is relative, so it is resolved from the folder that holds the
            // link.
            fs::create_symlink(fs::path("real") / "settings.cfg", configPath());
            break;
        case ConfigSetup::Unreadable:
            writeFile(configPath(), scenario_.configBefore);
            fs::permissions(configPath(), fs::perms::none);
            break;
        case ConfigSetup::Folder:
            fs::create_directories(configPath());
            break;
        case ConfigSetup::UnderAFile:
            writeFile(configPath().parent_path(), "a file, not a folder\n");
            break;
        case ConfigSetup::ReadOnlyFolder:
            writeFile(configPath(), scenario_.configBefore);
            // The lock file is made in advance because the folder will accept no new files. Its
            // write permission is taken away later, in playScenario(), once the scripts are in
            // place.
            writeFile(configPath().string() + ".lock", "");
            break;
        case ConfigSetup::LockFileLink:
            writeFile(configPath(), scenario_.configBefore);
            // The link points at a name that does not exist, so a program that followed it would
            // create "elsewhere", which checkConfigAfter() looks for.
            fs::create_symlink("elsewhere", configPath().string() + ".lock");
            break;
        case ConfigSetup::ReadOnlyLockFile:
            writeFile(configPath(), scenario_.configBefore);
            writeFile(configPath().string() + ".lock", "");
            fs::permissions(configPath().string() + ".lock",
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            break;
        }
    }

    // After the runs: the settings are where they belong, and nothing else is left in the folder.
    void checkConfigAfter() const {
        if (scenario_.setup == ConfigSetup::ReadOnlyFolder)
            fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        if (scenario_.setup == ConfigSetup::Unreadable) {
            // The file must still deny all access after the runs. A save that put a new file with
            // ordinary permissions in its place would fail here. Reading is allowed only after
            // this check, for the comparison below.
            EXPECT_EQ(fs::status(configPath()).permissions(), fs::perms::none);
            fs::permissions(configPath(), fs::perms::owner_read, fs::perm_options::add);
        }
        if (scenario_.setup == ConfigSetup::Link) {
            EXPECT_TRUE(fs::is_symlink(configPath())) << "the link was replaced";
        }
        if (scenario_.setup == ConfigSetup::LockFileLink) {
            EXPECT_TRUE(fs::is_symlink(configPath().string() + ".lock"));
            EXPECT_FALSE(fs::exists(dir_ / "elsewhere")) << "the lock file's link was followed";
        }
        if (scenario_.setup == ConfigSetup::Folder) {
            EXPECT_TRUE(fs::is_directory(configPath()));
            EXPECT_TRUE(fs::is_empty(configPath()));
        }
        // An empty text means there is nothing to compare, so an empty after.cfg checks nothing.
        if (!scenario_.configAfter.empty()) {
            EXPECT_EQ(contentsOf(configPath()), scenario_.configAfter);
        }

        // The names that may be present, at whatever depth; none of them is required to be. The
        // scripts are recognised by how their names begin.
        const std::set<std::string> expected{"config.cfg",   "config.cfg.lock",   "real",
                                             "settings.cfg", "settings.cfg.lock", "notafolder",
                                             "halvane-host", "picture.png"};
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(expected.count(name) || name.rfind("script", 0) == 0)
                << "left behind: " << entry.path();
        }
    }

private:
    const Scenario& scenario_;
    fs::path dir_;
};

std::vector<std::string> observedLines(const ScriptRun& step, const ProgramRun& result) {
    std::vector<std::string> observed;
    for (const std::string& line : result.lines) {
        // Text output is compared line by line as printed. Otherwise every line must be a JSON
        // object with a string under "what"; one that is not fails the test and is left out, and
        // the rest are still read.
        if (step.textOutput) {
            observed.push_back(line);
            continue;
        }
        auto object = parseJsonObject(line);
        if (!object) {
            ADD_FAILURE() << "not a JSON object: " << line;
            continue;
        }
        const auto what = object->find("what");
        if (what == object->end() || !what->is_string()) {
            ADD_FAILURE() << "no \"what\": " << line;
            continue;
        }
        // With no kinds named, every object counts. Otherwise only objects whose "what" is among
        // them are kept, so a scenario can ignore output it is not about.
        if (step.kinds.empty() || std::find(step.kinds.begin(), step.kinds.end(),
                                            what->get<std::string>()) != step.kinds.end()) {
            observed.push_back(summaryOf(*object));
        }
    }
    return observed;
}

// Whether the developer asked for the expected files to be rewritten from what the runs printed.
bool updatingScenarios() {
    const char* value = std::getenv("HALVANE_UPDATE_SCENARIOS");
    return value && std::string(value) == "1";
}

// Writes run `number`'s expected file anew: its settings with the exit status observed, the lines
// that matched as they were written, and the other lines the run printed in place of the rest.
void rewriteExpected(const Scenario& scenario, std::size_t number, int exitStatus,
                     const std::vector<DiffStep>& steps, const std::vector<std::string>& observed,
                     const ScenarioFolder& folder) {
    const ScriptRun& step = scenario.runs[number];
    const std::string exitSetting = "# exit: ";
    std::string text;
    // Status 0 needs no line, so an old exit line is dropped. For another status the old line is
    // replaced where it stood, or a new one follows the other settings: with "# exit: 1" and a
    // status of 2, "# exit: 2" takes its place.
    bool exitWritten = exitStatus == 0;
    for (const std::string& setting : step.settings) {
        if (setting.rfind(exitSetting, 0) == 0) {
            if (!exitWritten) text += exitSetting + std::to_string(exitStatus) + "\n";
            exitWritten = true;
            continue;
        }
        text += setting + "\n";
    }
    if (!exitWritten) text += exitSetting + std::to_string(exitStatus) + "\n";
    // Lines that were only expected are dropped. A matching line keeps its written form, so its
    // wildcards and placeholders survive. The step's index fits the written lines only if no
    // expected line was left out of the comparison, which is why checkRun() calls this only where
    // lookups are visible.
    for (const DiffStep& change : steps) {
        if (change.kind == DiffStep::Same) text += step.written[change.expected] + "\n";
        if (change.kind == DiffStep::OnlyObserved)
            text += folder.unexpanded(observed[change.observed]) + "\n";
    }
    writeFile(fs::path(scenario.folder) / (std::to_string(number + 1) + ".expected"), text);
    std::cout << "rewrote " << step.expectedFile << "\n";
}

// Holds what run `number` printed and how it ended against its expected file.
void checkRun(const Scenario& scenario, std::size_t number, const ProgramRun& result,
              const ScenarioFolder& folder) {
    const ScriptRun& step = scenario.runs[number];
    const std::vector<std::string> observed = observedLines(step, result);
    std::vector<std::string> expected;
    std::vector<std::string> written;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < step.expected.size(); ++i) {
        // All three lists skip the line together, which keeps their indexes in step for the diff.
        if (!windowLookupsVisible && step.expected[i].rfind("lookup ", 0) == 0) continue;
        expected.push_back(folder.expand(step.expected[i]));
        written.push_back(step.written[i]);
        numbers.push_back(step.expectedNumbers[i]);
    }
    const std::vector<DiffStep> steps = lineDiff(expected, observed, matches);
    const bool same = std::all_of(steps.begin(), steps.end(), [](const DiffStep& change) {
        return change.kind == DiffStep::Same;
    });
    if (updatingScenarios()) {
        // Elsewhere the expected lookups are left out of the comparison, and would be lost.
        if (!windowLookupsVisible) {
            ADD_FAILURE() << "HALVANE_UPDATE_SCENARIOS: the expected files are rewritten by native "
                             "builds only";
        } else if (!same || result.exitStatus != step.exitStatus) {
            rewriteExpected(scenario, number, result.exitStatus, steps, observed, folder);
        }
        return;
    }
    // This check does not stop the function, so a wrong status and the differing lines are
    // reported together.
    EXPECT_EQ(result.exitStatus, step.exitStatus) << step.expectedFile << ": the exit status";
    if (same) return;
    std::vector<std::string> shown;
    // Shown with placeholders, so that the diff compares like with like and its lines could stand
    // in the expected file.
    for (const std::string& line : observed) shown.push_back(folder.unexpanded(line));
    ADD_FAILURE() << step.expectedFile << ": the run printed other lines than expected\n"
                  << unifiedDiff(steps, written, numbers, shown, step.expectedFile)
                  << "(HALVANE_UPDATE_SCENARIOS=1 ctest -R Scenario rewrites the expected files "
                     "from what the runs printed; review that diff)";
}

}  // namespace

// GoogleTest finds this overload through the argument's type and prints the name where it would
// otherwise dump the object's bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

std::vector<Scenario> loadScenarios(const std::string& root, const std::string& shownRoot) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory()) folders.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting gives the scenarios the same order
    // each time.
    std::sort(folders.begin(), folders.end());
    std::vector<Scenario> scenarios;
    for (const fs::path& folder : folders) {
        Scenario scenario = loadScenario(folder, shownRoot);
        if (nativeBuild || !scenario.nativeOnly) scenarios.push_back(std::move(scenario));
    }
    return scenarios;
}

void playScenario(const Scenario& scenario) {
    const ScenarioFolder folder(scenario);
    const fs::path& dir = folder.dir();
    folder.prepareConfig();
    const auto scriptFile = [&](std::size_t number) {
        return dir / ("script" + std::to_string(number) + ".txt");
    };
    // All scripts are written before the folder loses its write permission, since none could be
    // added between the runs.
    if (scenario.setup == ConfigSetup::ReadOnlyFolder) {
        for (std::size_t number = 0; number < scenario.runs.size(); ++number)
            writeFile(scriptFile(number), scenario.runs[number].script);
        fs::permissions(dir,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    for (std::size_t number = 0; number < scenario.runs.size(); ++number) {
        const ScriptRun& step = scenario.runs[number];
        SCOPED_TRACE("run " + std::to_string(number + 1));
        if (scenario.setup != ConfigSetup::ReadOnlyFolder)
            writeFile(scriptFile(number), step.script);
        const std::string scriptPath =
            step.scriptPath.empty() ? scriptFile(number).string() : folder.expand(step.scriptPath);
        std::vector<std::string> arguments;
        for (const std::string& argument : step.arguments)
            arguments.push_back(folder.expand(argument));
        // The script is the last argument, unless it goes to standard input; then its path is
        // passed only as the input file.
        if (!step.scriptOnStandardInput) arguments.push_back(scriptPath);
        HostRunOptions options;
        if (step.scriptOnStandardInput) options.inputPath = scriptPath;
        if (!step.userConfigFolder.empty())
            options.environment.emplace_back(configFolderVariable(),
                                             folder.expand(step.userConfigFolder));
        // Replaces the whole list, so this wins over a configuration folder named above.
        if (step.noConfigFolder) options.environment = noConfigurationFolder();
        options.workingFolder = folder.expand(step.workingFolder);
        options.errorsToo = step.textOutput;
        // These setups rest on file permissions, which root would pass, so the run has to give up
        // that power.
        options.permissionsHold = scenario.setup == ConfigSetup::Unreadable ||
                                  scenario.setup == ConfigSetup::ReadOnlyFolder ||
                                  scenario.setup == ConfigSetup::ReadOnlyLockFile;

        const ProgramRun result = runHostProgram(arguments, options);

        checkRun(scenario, number, result, folder);
    }
    // Must run while the folder still exists, as its destructor removes everything at the end of
    // this function.
    folder.checkConfigAfter();
    if (!scenario.runs.front().userConfigFolder.empty()) {
        EXPECT_TRUE(fs::exists(dir / "halvane-host" / "config.cfg"));
    }
}

// An asterisk stands for a run of characters, possibly empty. For "lookup ab found" and "lookup *
// found" the first seven characters agree, then each later start is tried until " found" matches
// at index 9.
bool matches(const std::string& text, const std::string& pattern) {
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) return text == pattern;
    // A text shorter than the part before the asterisk also differs here, so the loop below starts
    // within the text.
    if (text.compare(0, star, pattern, 0, star) != 0) return false;
    const std::string rest = pattern.substr(star + 1);
    // The end of the text is tried too, so that "ab*" matches "ab".
    for (std::size_t from = star; from <= text.size(); ++from) {
        if (matches(text.substr(from), rest)) return true;
    }
    return false;
}
