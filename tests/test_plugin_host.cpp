/*
 * Checks how the host takes in a plugin module and lets go of it. Unsuitable modules are refused
 * with a ModuleError that names the reason: some are fixture modules beside the tests, others are
 * made on the spot by damaging a copy of the good module's bytes. Each damage case pairs a
 * function that writes the bad file with a fragment of the expected message. The remaining tests
 * load working modules and follow them through look-up by name, unloading, an onUnload that
 * throws, and use from two threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#if !defined(_WIN32)
#  include <elf.h>
#endif

#include "module_file.h"
#include "plugin_shape.h"
#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/hosted_module.h"
#include "pluginsdk/host/plugin_error.h"
#include "pluginsdk/host/plugin_host.h"
#include "support/module_files.h"
#include "support/plugin_names.h"
#include "support/named_case.h"
#include "support/test_folder.h"

namespace {

// `reason` is a fragment searched for within the message, so the wording around it may change
// without breaking a case.
struct RefusalCase {
    std::string file;
    const char* reason;
};

class RefusedModules : public ::testing::TestWithParam<NamedCase<RefusalCase>> {};

namespace fs = std::filesystem;

// Where the loader finds what it checks in this system's module format.
#if defined(_WIN32)
constexpr char Format[] = "PE";
// Byte 0x3c of a PE file starts the little-endian offset of its PE header. The low two bytes are
// read, which covers offsets below 65536: bytes 10 01 give 0x110. The casts keep a byte such as
// 0xf8 from turning negative where char is signed.
std::size_t peHeaderAt(const std::string& bytes) {
    return std::size_t{static_cast<unsigned char>(bytes[0x3c])} |
           std::size_t{static_cast<unsigned char>(bytes[0x3d])} << 8;
}
// The header opens with a four-byte signature, followed by the 20-byte file header, whose first
// field is the machine. That gives 4 here and 4 + 20 = 24 for the optional header below.
std::size_t machineAt(const std::string& bytes) {
    return peHeaderAt(bytes) + 4;
}
std::size_t wordSizeAt(const std::string& bytes) {
    return peHeaderAt(bytes) + 24;  // the optional header's magic: 0x20b for 64 bits
}
// Low byte first, so these two bytes read as 0x10b, the magic of a 32-bit optional header.
constexpr char WordSize32[] = "\x0b\x01";
constexpr char OtherMachine[] = "\x4c\x01";  // i386
#else
constexpr char Format[] = "ELF";
// e_machine follows the 16 identification bytes and the two of e_type.
std::size_t machineAt(const std::string&) {
    return 18;
}
std::size_t wordSizeAt(const std::string&) {
    return 4;  // the class: 2 for 64 bits
}
constexpr char WordSize32[] = "\x01";

// The module's ELF header, and the file with a changed header written back.
Elf64_Ehdr elfHeaderOf(const std::string& bytes) {
    // The bytes are copied into a real header because a string's buffer promises no alignment for
    // one. The input must hold at least a whole header, as the good module does.
    Elf64_Ehdr header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

// `bytes` is the caller's copy, and as many bytes go in as come out, so the offsets in the rest of
// the file stay valid.
std::string withElfHeader(std::string bytes, const Elf64_Ehdr& header) {
    bytes.replace(0, sizeof header, reinterpret_cast<const char*>(&header), sizeof header);
    return bytes;
}

// The end of the segment whose bytes end last in the file.
std::size_t segmentsEnd(const std::string& bytes) {
    const Elf64_Ehdr header = elfHeaderOf(bytes);
    std::size_t end = 0;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // p_filesz counts and not p_memsz, since zero-filled memory at a segment's end takes no
        // bytes in the file.
        end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}
#  if defined(__aarch64__)
constexpr char OtherMachine[] = "\x3e\x00";  // x86-64
#  else
// Turned into a std::string for patched(), this array ends at its first zero, so one byte is
// replaced. The high byte of e_machine is zero for both machines and can stay.
constexpr char OtherMachine[] = "\xb7\x00";  // AArch64
#  endif
#endif

// A module file made from the good one; returns the path to load.
using MakeFile = std::function<fs::path(std::string bytes, const fs::path& folder)>;

struct DamageCase {
    MakeFile make;
    std::string reason;
};

// The temporary stream closes at the end of its statement, so the file is complete before its path
// is returned. Binary mode keeps Windows from widening line feeds.
fs::path written(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// `size` must lie below the good module's length: resize would pad a shorter one with zeros
// instead of cutting it.
MakeFile cutAt(std::size_t size) {
    return [size](std::string bytes, const fs::path& folder) {
        bytes.resize(size);
        return written(folder / "cut.module", bytes);
    };
}

// Counted from the end, for a cut that must follow the module's length from build to build.
// `bytesMissing` may not exceed that length, or the unsigned subtraction wraps around.
MakeFile cutShortBy(std::size_t bytesMissing) {
    return [bytesMissing](std::string bytes, const fs::path& folder) {
        bytes.resize(bytes.size() - bytesMissing);
        return written(folder / "cut.module", bytes);
    };
}

// `where` is called on the module's bytes when the case runs, because the PE offsets depend on the
// file. The patch overwrites bytes in place and keeps the length.
MakeFile patched(std::size_t (*where)(const std::string&), std::string with) {
    return [where, with](std::string bytes, const fs::path& folder) {
        bytes.replace(where(bytes), with.size(), with);
        return written(folder / "patched.module", bytes);
    };
}

class DamagedModules : public ::testing::TestWithParam<NamedCase<DamageCase>> {
protected:
    void SetUp() override {
        // A folder named after the case keeps cases that run at the same time apart, and clearing
        // it first removes what an interrupted run left.
        folder = testFolder("halvane-damaged-" + std::string(GetParam().name));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ifstream good(halvaneModulePath(), std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(good), std::istreambuf_iterator<char>());
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string original;
};

// The fixed cuts name their exact byte in the message. CutOneByteShort cannot, as its end depends
// on the size of the built module.
const NamedCase<DamageCase> damageCases[] = {
    {"Empty", {.make = cutAt(0), .reason = "is empty"}},
    {"CutInsideItsFirstHeader", {.make = cutAt(20), .reason = "ends at byte 20"}},
    {"CutAfterItsFirstHeader", {.make = cutAt(64), .reason = "ends at byte 64"}},
    {"CutAt60000Bytes", {.make = cutAt(60000), .reason = "ends at byte 60000"}},
    {"CutOneByteShort", {.make = cutShortBy(1), .reason = "ends at byte"}},
    {"NoModuleAtAll",
     {.make =
          [](std::string, const fs::path& folder) {
              return written(folder / "script.module", "#!/bin/sh\necho hello\n");
          },
      .reason = std::string("is no ") + Format + " file"}},
    {"ForAnotherMachine",
     {.make = patched(&machineAt, OtherMachine), .reason = "is built for machine"}},
    {"Of32Bits", {.make = patched(&wordSizeAt, WordSize32), .reason = "is a 32-bit module"}},
    {"AFolder",
     {.make =
          [](std::string, const fs::path& folder) {
              fs::create_directory(folder / "Halvane.module");
              return folder / "Halvane.module";
          },
      .reason = "is not a regular file"}},
#if !defined(_WIN32)
    // The checks of segments and of sections each stand alone: one file that only the first
    // catches, one that only the second does.
    {"WithoutSectionHeadersCutInsideASegment",
     {.make =
          [](std::string bytes, const fs::path& folder) {
              Elf64_Ehdr header = elfHeaderOf(bytes);
              // With no section table left, the check of sections has nothing to object to, and
              // the refusal must come from the check of segments.
              header.e_shoff = 0;
              header.e_shnum = 0;
              header.e_shstrndx = 0;
              bytes = withElfHeader(bytes, header);
              // The cut lands 16 bytes before the end of the segment that reaches furthest into
              // the file.
              bytes.resize(segmentsEnd(bytes) - 16);
              return written(folder / "cut.module", bytes);
          },
      .reason = "inside its segment"}},
    {"WithASectionPastTheEndWhileItsSegmentsFit",
     {.make =
          [](std::string bytes, const fs::path& folder) {
              const Elf64_Ehdr header = elfHeaderOf(bytes);
              // The last section (not one without bytes) runs past the file's end.
              for (std::size_t i = header.e_shnum; i-- > 1;) {
                  // The loop condition tests i before lowering it: with 30 sections the body sees
                  // 29 down to 1 and leaves out section 0, the reserved null entry.
                  Elf64_Shdr section{};
                  const std::size_t at = header.e_shoff + i * sizeof section;
                  std::memcpy(&section, bytes.data() + at, sizeof section);
                  if (section.sh_type == SHT_NOBITS) continue;
                  // Makes the section end exactly one byte too late. In a file of 1000 bytes, a
                  // section at offset 900 gets size 101 and ends at 1001.
                  section.sh_size = bytes.size() - section.sh_offset + 1;
                  bytes.replace(at, sizeof section, reinterpret_cast<const char*>(&section),
                                sizeof section);
                  break;
              }
              return written(folder / "long-section.module", bytes);
          },
      .reason = "inside its section"}},
    {"AWindowsModule",
     {.make =
          [](std::string bytes, const fs::path& folder) {
              bytes.replace(0, 2, "MZ");
              return written(folder / "Halvane.dll", bytes);
          },
      .reason = "is a Windows module, for halvane-host.exe under Wine"}},
    // Program headers of another size would be read across each other.
    {"ProgramHeadersOfAnotherSize",
     {.make =
          [](std::string bytes, const fs::path& folder) {
              Elf64_Ehdr header = elfHeaderOf(bytes);
              // An Elf64_Phdr has 56 bytes, so the header now claims 64 for each entry.
              header.e_phentsize = sizeof(Elf64_Phdr) + 8;
              return written(folder / "wide-headers.module", withElfHeader(bytes, header));
          },
      .reason = "has no program headers of this word size"}},
    // Its offset and length add up past 2^64 and wrap around to a small number.
    {"ASegmentWhoseEndWrapsAround",
     {.make =
          [](std::string bytes, const fs::path& folder) {
              const Elf64_Ehdr header = elfHeaderOf(bytes);
              Elf64_Phdr segment{};
              std::memcpy(&segment, bytes.data() + header.e_phoff, sizeof segment);
              // This is 2^64 - 16. Adding the length of 32 gives 2^64 + 16, which wraps to 16, an
              // end that looks well inside the file, so comparing the sum alone would let it pass.
              segment.p_offset = ~std::uint64_t{0} - 15;
              segment.p_filesz = 32;
              bytes.replace(header.e_phoff, sizeof segment, reinterpret_cast<const char*>(&segment),
                            sizeof segment);
              return written(folder / "wrapping.module", bytes);
          },
      .reason = "inside its segment 0"}},
    {"AnExecutable",
     {.make =
          [](std::string bytes, const fs::path& folder) {
              Elf64_Ehdr header = elfHeaderOf(bytes);
              header.e_type = ET_EXEC;
              return written(folder / "executable.module", withElfHeader(bytes, header));
          },
      .reason = "is no shared library"}},
#endif
};

}  // namespace

TEST_P(RefusedModules, AreRefusedWithTheirReasonAndNothingLoaded) {
    pluginsdk::PluginHost host;
    try {
        host.load(besideTests(GetParam().row.file));
        FAIL() << "loaded " << GetParam().row.file;
    } catch (const pluginsdk::ModuleError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().row.reason), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(host.loaded());
    // An empty console shows that the refusal came before any plugin code registered a variable.
    EXPECT_TRUE(host.console().list().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedModules,
    ::testing::Values(
        NamedCase<RefusalCase>{"Missing",
                               {.file = "no_such_module.so", .reason = "cannot open module"}},
        NamedCase<RefusalCase>{
            "WithoutRecord", {.file = FIXTURE_NO_RECORD_FILE, .reason = "no registration record"}},
        NamedCase<RefusalCase>{
            "OlderInterface",
            {.file = FIXTURE_WRONG_API_VERSION_FILE, .reason = "host interface version 94"}},
        // Read as a record, it would lend its neighbours' bytes to the fields it lacks.
        NamedCase<RefusalCase>{
            "ExportsTooSmallForARecord",
            {.file = std::string("small_exports") + FIXTURE_MODULE_SUFFIX,
             .reason = "exports \"exports\" that is no registration record of 64 bytes"}},
        // Longer than a record, but code.
        NamedCase<RefusalCase>{
            "ExportsAFunction",
            {.file = std::string("function_exports") + FIXTURE_MODULE_SUFFIX,
             .reason = "exports \"exports\" that is no registration record of 64 bytes"}}),
    CaseName());

// The system's loader is never handed a file it would fault on while mapping it.
TEST_P(DamagedModules, AreRefusedWithTheirReasonBeforeTheSystemLoadsThem) {
    const fs::path path = GetParam().row.make(original, folder);
    pluginsdk::PluginHost host;
    try {
        host.load(path.string());
        FAIL() << "loaded " << path;
    } catch (const pluginsdk::ModuleError& error) {
        const std::string message = error.what();
        // rfind with position 0 can match only at the start, which makes this a test of the
        // message's prefix. `reason` may stand anywhere after it.
        EXPECT_EQ(message.rfind("cannot open module " + path.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().row.reason), std::string::npos) << message;
    }
    EXPECT_FALSE(host.loaded());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedModules, ::testing::ValuesIn(damageCases), CaseName());

TEST(PluginHost, ANameWithoutAFolderIsAFileInTheWorkingFolder) {
    const fs::path folder = testFolder("halvane-module-by-name");
    fs::create_directories(folder);
    fs::copy_file(halvaneModulePath(), folder / "renamed.module",
                  fs::copy_options::overwrite_existing);
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow. That comes before remove_all, because Windows does not delete a folder that is
    // some process's working folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    pluginsdk::PluginHost host;
    EXPECT_NO_THROW(host.load("renamed.module"));
    EXPECT_TRUE(host.loaded());
    host.unload();
    // Not the module of that name that the system's search path would find beside the tests.
    EXPECT_THROW(host.load(HALVANE_MODULE_FILE), pluginsdk::ModuleError);
    fs::current_path(before);
    fs::remove_all(folder);
}

TEST(PluginHost, FindsTheSettingsPageThroughTheObjectsTypeInformation) {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    ASSERT_NE(host.settingsWindow(), nullptr);
    EXPECT_EQ(host.settingsWindow()->getDisplayName(), host.record()->displayName);
    EXPECT_NE(host.plugin()->managerHandle, nullptr);
    EXPECT_NE(host.plugin()->gameHandle, nullptr);
}

TEST(PluginHost, UnloadDiscardsTheCallbacksAndKeepsTheVariables) {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    // A value other than the default, so that one lost in the unload can be told from one that was
    // kept.
    host.console().set("Halvane_Mode", "1");
    host.unload();
    EXPECT_FALSE(host.loaded());
    EXPECT_EQ(host.plugin(), nullptr);
    ASSERT_EQ(namesOf(host.console().list()), plugin_shape::variableNames());
    EXPECT_EQ(host.console().find("Halvane_Mode")->value, "1");
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.callbackCount, 0u);
    // Neither a change nor an event reaches the gone plugin.
    EXPECT_EQ(host.console().set("onGameJoin", "1"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(host.game().fire(GameFacts::OnlineJoinStarts), 0u);
    // A second unload, with nothing loaded, must do nothing and raise no error.
    host.unload();
}

// An onUnload that throws stops no step of the unload: afterwards nothing of the plugin is held,
// and only then does its error pass on. A host destroyed with it loaded survives it too.
TEST(PluginHost, AnOnUnloadThatThrowsStillUnloadsWholeThenPassesTheErrorOn) {
    const std::string module = fixtureModulePath("throws_in_onunload");
    pluginsdk::PluginHost host;
    host.load(module);
    // These two counts give the zeros after the unload their meaning: there was one hook and one
    // callback to drop.
    ASSERT_EQ(host.game().hookedEvents().size(), 1u);
    ASSERT_EQ(host.console().find("faultyValue")->callbackCount, 1u);
    try {
        host.unload();
        // ADD_FAILURE records the failure and goes on, whereas FAIL would return and skip the
        // checks of what the unload left behind.
        ADD_FAILURE() << "the error of onUnload was lost";
    } catch (const pluginsdk::PluginError& error) {
        EXPECT_EQ(std::string(error.what()), "the plugin's onUnload in " + module +
                                                 " failed: the faulty plugin refuses to unload");
    }
    EXPECT_FALSE(host.loaded());
    EXPECT_EQ(host.plugin(), nullptr);
    EXPECT_TRUE(host.game().hookedEvents().empty());
    EXPECT_EQ(host.console().find("faultyValue")->callbackCount, 0u);
    // The module is closed: neither a change nor an event may reach it.
    EXPECT_EQ(host.console().set("faultyValue", "1"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(host.game().fire(GameFacts::TeamBeginsPlay), 0u);

    // The failed unload must leave the host usable, so the same module goes into it again.
    host.load(module);
    EXPECT_TRUE(host.loaded());
    {
        // Leaving the block destroys a host that is still loaded. Its destructor has to keep the
        // plugin's error to itself, since an exception that leaves a destructor ends the process.
        pluginsdk::PluginHost destroyedLoaded;
        destroyedLoaded.load(module);
    }
    {
        // The same demand on the module alone, without a host around it.
        pluginsdk::HostedModule destroyedLoaded(module);
        destroyedLoaded.load();
    }
}

// The host's render thread writes settings while its game thread fires events and asks for them.
TEST(PluginHost, ValueChangesAndEventsMayComeFromTwoThreads) {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    pluginsdk::TopLevelWindow gameWindow(GameFacts::MainWindowTitle, {});
    std::atomic<bool> stop{false};
    auto manager = host.console().makeManager();

    std::thread render([&] {
        for (int round = 0; round < 20000; ++round) {
            // The mode runs through 0, 1 and 2 while the switch alternates between 0 and 1, so the
            // events meet changing combinations of the two.
            manager->getCvar("Halvane_Mode").setValue(round % 3);
            manager->getCvar("onGameJoin").setValue(round % 2);
        }
        stop = true;
    });
    std::size_t fired = 0;
    while (!stop) fired += host.game().fire(GameFacts::OnlineJoinStarts);
    render.join();
    EXPECT_GT(fired, 0u);

    // The last round, 19999, leaves the mode at 19999 % 3 = 1. With both threads joined, known
    // values are set and one more event must still bring the game window to the front.
    host.console().set("Halvane_Mode", "2");
    host.console().set("onGameJoin", "1");
    host.game().fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(pluginsdk::foregroundWindow(), gameWindow.handle());
}
