// Stack protection as Visual C++ gives it: an overrun of a stack buffer in a module ends the
// process at once with the fast-fail status, before the overrun frame returns.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "support/module_files.h"

namespace {

// The exit status of the overrun runner, which fills the fixture's 16-byte buffer with `count`
// bytes.
DWORD exitStatusOfFilling(int count) {
    std::string commandLine = "\"" + besideTests(FIXTURE_STACK_OVERRUN_RUNNER_FILE) + "\" \"" +
                              besideTests(FIXTURE_STACK_OVERRUN_FILE) + "\" " +
                              std::to_string(count);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
        return 0;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// The security cookie that the module's load-configuration directory names, as mapped.
ULONGLONG securityCookieOf(HMODULE module) {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    if (entry.VirtualAddress == 0) return 0;
    const auto* config =
        reinterpret_cast<const IMAGE_LOAD_CONFIG_DIRECTORY64*>(base + entry.VirtualAddress);
    return *reinterpret_cast<const ULONGLONG*>(config->SecurityCookie);
}

}  // namespace

TEST(StackProtection, TheModulesSecurityCookieIsSeededOnLoad) {
    HMODULE module = LoadLibraryA(halvaneModulePath().c_str());
    ASSERT_NE(module, nullptr);
    const ULONGLONG cookie = securityCookieOf(module);
    FreeLibrary(module);
    // Neither missing nor the value the module carries until it is seeded.
    EXPECT_NE(cookie, 0u);
    EXPECT_NE(cookie, 0x00002B992DDFA232u);
}

TEST(StackProtection, AFrameFilledWithinItsBufferReturns) {
    EXPECT_EQ(exitStatusOfFilling(16), 0u);
}

TEST(StackProtection, AnOverrunEndsTheProcessWithTheFastFailStatus) {
    EXPECT_EQ(exitStatusOfFilling(64), static_cast<DWORD>(STATUS_STACK_BUFFER_OVERRUN));
}
