// A thousand reloads in halvane-host on Windows: after every unload the module is no longer
// mapped into the host's process, and after the first load the host's handles and memory stay
// flat. The host is driven through pipes, a command at a time, and looked at between commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include <tlhelp32.h>

#include "module_file.h"
#include "support/module_files.h"
#include "support/private_memory.h"

namespace {

constexpr int Reloads = 1000;
// After warm-up, what a thousand rounds may add to the host's private memory: far less than a
// kilobyte a round, so that a block kept per round shows.
constexpr SIZE_T MemorySlack = 256 * 1024;
// The last rounds, whose least figures are compared with the first round's: a handle that Wine
// holds in the host for a moment (seen under load: one more, in one look of many) is in some of
// these looks, a leak in all of them.
constexpr int LastRounds = 10;
// What a thousand rounds may add to the host's handles: one or two that the system opens for
// itself once, later on a slow or loaded machine (seen on 2 cores: one more, in every look of the
// last rounds); a handle kept per round shows as hundreds.
constexpr DWORD HandleSlack = 2;

// halvane-host with its standard input and output on pipes held by the test.
class HostProcess {
public:
    HostProcess() {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childInput = nullptr;
        HANDLE childOutput = nullptr;
        if (!CreatePipe(&childInput, &toHost_, &inherited, 0) ||
            !CreatePipe(&fromHost_, &childOutput, &inherited, 0)) {
            return;
        }
        SetHandleInformation(toHost_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(fromHost_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = childOutput;
        std::string commandLine = "\"" + besideTests(HALVANE_HOST_FILE) + "\" --no-config";
        started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process_);
        CloseHandle(childInput);
        CloseHandle(childOutput);
    }
    ~HostProcess() {
        CloseHandle(toHost_);
        if (started_) {
            WaitForSingleObject(process_.hProcess, 60000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(fromHost_);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool started() const { return started_; }
    HANDLE process() const { return process_.hProcess; }

    // Sends the commands, then an event named `marker`, and returns the lines the host printed up
    // to that event's line; empty if the host ended first.
    std::vector<std::string> run(const std::string& commands, const std::string& marker) {
        const std::string text = commands + "fire \"" + marker + "\"\n";
        DWORD written = 0;
        if (!WriteFile(toHost_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            return {};
        }
        std::vector<std::string> lines;
        for (std::string line; readLine(line);) {
            if (line == "event " + marker) return lines;
            lines.push_back(line);
        }
        return {};
    }

private:
    // The next line from the host, read a pipe's worth at a time: every ReadFile is a round trip
    // to the wineserver under Wine.
    bool readLine(std::string& line) {
        for (;;) {
            const std::size_t end = pending_.find('\n', scanned_);
            if (end != std::string::npos) {
                line.assign(pending_, 0, end);
                std::erase(line, '\r');
                pending_.erase(0, end + 1);
                scanned_ = 0;
                return true;
            }
            scanned_ = pending_.size();
            char buffer[4096];
            DWORD read = 0;
            if (!ReadFile(fromHost_, buffer, sizeof buffer, &read, nullptr) || read == 0)
                return false;
            pending_.append(buffer, read);
        }
    }

    HANDLE toHost_ = nullptr;
    HANDLE fromHost_ = nullptr;
    std::string pending_;      // read from the host, not yet taken as lines
    std::size_t scanned_ = 0;  // how much of pending_ holds no line end
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

bool mapsTheModule(HANDLE process) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetProcessId(process));
    if (snapshot == INVALID_HANDLE_VALUE) return true;
    bool found = false;
    MODULEENTRY32 module{};
    module.dwSize = sizeof(module);
    for (BOOL more = Module32First(snapshot, &module); more && !found;
         more = Module32Next(snapshot, &module)) {
        found = lstrcmpiA(module.szModule, HALVANE_MODULE_FILE) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

// The system's table of open handles, as NtQuerySystemInformation gives it (information class
// 16): a count, then one entry a handle, each naming the process that holds it.
struct SystemHandleEntry {
    ULONG process;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandleTable {
    ULONG count;
    SystemHandleEntry entries[1];
};
constexpr ULONG SystemHandleInformation = 16;
constexpr LONG InfoLengthMismatch = static_cast<LONG>(0xC0000004);

// The handles the process holds, counted in the system's table: GetProcessHandleCount answers 0
// under Wine.
DWORD handleCountOf(HANDLE process) {
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return 0;
    std::vector<BYTE> table(1 << 16);
    LONG status = 0;
    ULONG length = 0;
    while ((status = query(SystemHandleInformation, table.data(), static_cast<ULONG>(table.size()),
                           &length)) == InfoLengthMismatch) {
        table.resize(table.size() * 2);
    }
    if (status != 0) return 0;
    const auto* handles = reinterpret_cast<const SystemHandleTable*>(table.data());
    const DWORD owner = GetProcessId(process);
    DWORD count = 0;
    for (ULONG at = 0; at < handles->count; ++at) {
        if (handles->entries[at].process == owner) ++count;
    }
    return count;
}

struct Footprint {
    DWORD handles = 0;
    SIZE_T privateBytes = 0;
};

Footprint footprintOf(HANDLE process) {
    return {handleCountOf(process), committedPrivateBytesOf(process)};
}

bool contains(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines) {
        if (line.rfind(start, 0) == 0) return true;
    }
    return false;
}

}  // namespace

TEST(HostReloads, AThousandReloadsUnmapTheModuleEachTimeAndKeepTheHostsFootprintFlat) {
    HostProcess host;
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(contains(host.run("Halvane_Mode 2\nonGameStart 1\n", "set up"), "loaded "));
    ASSERT_TRUE(mapsTheModule(host.process()));

    Footprint afterFirstRound;
    Footprint last{MAXDWORD, static_cast<SIZE_T>(-1)};  // the least of the last rounds' looks
    for (int round = 1; round <= Reloads; ++round) {
        const std::string name = std::to_string(round);
        host.run("unload\n", "unloaded " + name);
        ASSERT_FALSE(mapsTheModule(host.process())) << "after unload " << round;

        // A load, a page frame and an event that the plugin acts on: the game's window, opened
        // again behind the host's, comes to the front.
        const std::vector<std::string> lines =
            host.run("reload\nwindow open\npage\nfire start\n", "round " + name);
        ASSERT_TRUE(contains(lines, "loaded ")) << "round " << round;
        ASSERT_TRUE(contains(lines, "widget ")) << "round " << round;
        ASSERT_TRUE(contains(lines, "foreground")) << "round " << round;
        if (round == 1) afterFirstRound = footprintOf(host.process());
        if (round > Reloads - LastRounds) {
            const Footprint now = footprintOf(host.process());
            last.handles = (std::min)(last.handles, now.handles);
            last.privateBytes = (std::min)(last.privateBytes, now.privateBytes);
        }
    }
    ASSERT_GT(afterFirstRound.handles, 0u);
    ASSERT_GT(afterFirstRound.privateBytes, 0u);
    EXPECT_LE(last.handles, afterFirstRound.handles + HandleSlack);
    EXPECT_LE(last.privateBytes, afterFirstRound.privateBytes + MemorySlack);
    RecordProperty("handles",
                   std::to_string(afterFirstRound.handles) + " -> " + std::to_string(last.handles));
    RecordProperty("private_bytes", std::to_string(afterFirstRound.privateBytes) + " -> " +
                                        std::to_string(last.privateBytes));
}
