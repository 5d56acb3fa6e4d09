// Halvane as built against host SDKs that spell the host operations otherwise (const members, the
// wrappers in a namespace, CVarWrapper a struct, all at once) or pass their arguments otherwise
// (texts, callables or the callables' parameters by const&, flags as int, all at once with the
// namespace), each run against the one reference pluginsdk.dll: the module finds every operation
// under the host's own name, through an adapter where the host passes otherwise, and behaves as it
// does against its own SDK. A module whose host lacks an operation in every spelling says so from
// onLoad, registers nothing, draws nothing and unloads cleanly.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin_shape.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/settings_host.h"
#include "support/host_program.h"
#include "support/module_files.h"
#include "support/test_folder.h"

namespace {

constexpr char FailurePrefix[] = "Halvane cannot run with this host: its pluginsdk.dll lacks ";
constexpr char OtherNamesPrefix[] = "Halvane calls this host's operations by other names: ";
// The spellings of IsInOnlineGame that the module built as IsInOnlineMatch tries, in its order.
constexpr char MissingOperation[] =
    "GameWrapper::IsInOnlineGame (tried ?IsInOnlineMatch@GameWrapper@@QEAA_NXZ, "
    "?IsInOnlineMatch@GameWrapper@@QEBA_NXZ, "
    "?IsInOnlineMatch@GameWrapper@Plugin@BakkesMod@@QEAA_NXZ, "
    "?IsInOnlineMatch@GameWrapper@Plugin@BakkesMod@@QEBA_NXZ)";

std::string spellingModule(const std::string& row) {
    return std::string(HALVANE_HOST_SPELLINGS_DIR) + "/" + row + "/Halvane.dll";
}

// The texts given to OutputDebugStringA in this process while it lives: the system raises each as
// an exception that a vectored handler sees first.
class DebugTexts {
public:
    DebugTexts() : handler_(AddVectoredExceptionHandler(1, &DebugTexts::seen)) { texts_.clear(); }
    ~DebugTexts() { RemoveVectoredExceptionHandler(handler_); }
    DebugTexts(const DebugTexts&) = delete;
    DebugTexts& operator=(const DebugTexts&) = delete;
    const std::vector<std::string>& texts() const { return texts_; }

private:
    static LONG CALLBACK seen(EXCEPTION_POINTERS* exception) {
        const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
        if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2) {
            texts_.emplace_back(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline std::vector<std::string> texts_;
    void* handler_;
};

std::vector<std::string> startingWith(const std::vector<std::string>& texts, const char* prefix) {
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        if (text.rfind(prefix, 0) == 0) found.push_back(text);
    }
    return found;
}

// What halvane-host printed playing `script` with `module`, or with the Halvane module beside
// it, but for the module's path in the line that says where the plugin was loaded from.
std::vector<std::string> playedWith(const std::string& module, const std::string& script) {
    std::vector<std::string> arguments{"--no-config"};
    if (!module.empty()) arguments.insert(arguments.end(), {"--module", module});
    arguments.push_back(script);
    ProgramRun run = runHostProgram(arguments, "", {});
    for (std::string& line : run.lines) {
        if (line.rfind("loaded ", 0) == 0) line = line.substr(0, line.find(" from "));
    }
    run.lines.push_back("exit status " + std::to_string(run.exitStatus));
    return run.lines;
}

// A script of the test's own: the mode is clicked, the plugin reloaded, the page drawn again.
std::string reloadScript() {
    const std::filesystem::path folder = testFolder("host-spellings");
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "reload.txt";
    std::ofstream(script) << "window open\nclick Set Window-Focus\nclick on game start\nreload\n"
                             "page\ncvars\nonline on\nfire start\n";
    return script.string();
}

constexpr char Adapted[] = " through an adapter";

// A host SDK's spelling: the row of its module, and how many of the operations its host passes
// otherwise than the module, which the module then meets through an adapter.
struct Spelling {
    const char* row;
    std::size_t adapted;
};

class SpelledOtherwise : public ::testing::TestWithParam<Spelling> {};

TEST_P(SpelledOtherwise, PlaysTheExampleMatchAsWithTheModulesOwnSdk) {
    const std::string script = HALVANE_EXAMPLES_DIR "/match.txt";
    const std::vector<std::string> own = playedWith("", script);
    ASSERT_EQ(own.back(), "exit status 0");
    EXPECT_EQ(playedWith(spellingModule(GetParam().row), script), own);
}

TEST_P(SpelledOtherwise, ReloadsWithTheModeAClickWrote) {
    const std::string script = reloadScript();
    const std::vector<std::string> own = playedWith("", script);
    ASSERT_EQ(own.back(), "exit status 0");
    // After the reload the page shows the mode the click wrote before it.
    EXPECT_NE(std::find(own.begin(), own.end(), "widget radio (x) Set Window-Focus"), own.end());
    EXPECT_EQ(playedWith(spellingModule(GetParam().row), script), own);
    std::filesystem::remove_all(std::filesystem::path(script).parent_path());
}

TEST_P(SpelledOtherwise, SaysOnceWhichOfTheHostsNamesItCalls) {
    DebugTexts debug;
    {
        pluginsdk::PluginHost host;
        host.load(spellingModule(GetParam().row));
        ASSERT_TRUE(host.console().find("Halvane_Mode"));
        host.unload();
    }
    const std::vector<std::string> said = startingWith(debug.texts(), OtherNamesPrefix);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].back(), '\n');
    std::size_t adapted = 0;
    for (std::size_t at = said[0].find(Adapted); at != std::string::npos;
         at = said[0].find(Adapted, at + 1)) {
        ++adapted;
    }
    EXPECT_EQ(adapted, GetParam().adapted) << said[0];
    RecordProperty("said", said[0]);
}

// How many of the loaded module's import slots lead into the module itself, to an adapter, rather
// than into the host's library.
std::size_t slotsIntoTheModule(HMODULE module) {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    const BYTE* end = base + headers->OptionalHeader.SizeOfImage;
    std::size_t count = 0;
    for (const auto* imports =
             reinterpret_cast<const IMAGE_DELAYLOAD_DESCRIPTOR*>(base + directory.VirtualAddress);
         imports->DllNameRVA != 0; ++imports) {
        for (const auto* slot =
                 reinterpret_cast<const ULONGLONG*>(base + imports->ImportAddressTableRVA);
             *slot != 0; ++slot) {
            const auto* target = reinterpret_cast<const BYTE*>(*slot);
            if (target >= base && target < end) ++count;
        }
    }
    return count;
}

// Under MSVC's rules a text or a callable goes by address whether by value or by const&, so a call
// that skipped the adapter would mostly seem to work; what shows is where the module's slots lead.
TEST_P(SpelledOtherwise, CallsAHostThatPassesOtherwiseThroughAnAdapterOnly) {
    pluginsdk::PluginHost host;
    host.load(spellingModule(GetParam().row));
    const HMODULE module = GetModuleHandleA(spellingModule(GetParam().row).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(slotsIntoTheModule(module), GetParam().adapted);
    host.unload();
}

INSTANTIATE_TEST_SUITE_P(Rows, SpelledOtherwise,
                         ::testing::Values(Spelling{"const", 0}, Spelling{"namespace", 0},
                                           Spelling{"struct", 0}, Spelling{"combination", 0},
                                           // registerCvar, getCvar, HookEventPost
                                           Spelling{"texts", 3},
                                           // addOnValueChanged, HookEventPost
                                           Spelling{"callables", 2}, Spelling{"parameters", 2},
                                           Spelling{"flags", 1},  // registerCvar
                                           Spelling{"passing_combination", 4}),
                         [](const auto& row) { return std::string(row.param.row); });

TEST(HostSpellings, TheModulesOwnNamesNeedNoWordAboutOtherNames) {
    DebugTexts debug;
    {
        pluginsdk::PluginHost host;
        host.load(halvaneModulePath());
        host.unload();
    }
    EXPECT_TRUE(startingWith(debug.texts(), OtherNamesPrefix).empty());
    EXPECT_TRUE(startingWith(debug.texts(), FailurePrefix).empty());
}

TEST(HostSpellings, AHostLackingAnOperationGetsAClearErrorAndNoRegistration) {
    DebugTexts debug;
    pluginsdk::PluginHost host;
    std::string error;
    try {
        host.load(spellingModule("missing"));
    } catch (const std::runtime_error& raised) {
        error = raised.what();
    }
    EXPECT_EQ(error, std::string(FailurePrefix) + MissingOperation);
    ASSERT_TRUE(host.loaded());
    for (const std::string& variable : plugin_shape::variableNames())
        EXPECT_FALSE(host.console().find(variable)) << variable;
    EXPECT_TRUE(host.game().hookedEvents().empty());

    // A host may still draw the page: it shows nothing, and calls nothing of the host, each of
    // whose operations would now raise the same error.
    pluginsdk::SettingsWindowHost window{"Halvane test host"};
    auto& page = *host.settingsWindow();
    window.attach(page);
    pluginsdk::PageFrame frame;
    EXPECT_NO_THROW(frame = window.frame(page));
    EXPECT_TRUE(frame.widgets.empty()) << pluginsdk::describe(frame.widgets);

    EXPECT_NO_THROW(host.unload());
    EXPECT_FALSE(host.loaded());
    EXPECT_EQ(startingWith(debug.texts(), FailurePrefix),
              std::vector<std::string>{std::string(FailurePrefix) + MissingOperation + "\n"});
}

}  // namespace
