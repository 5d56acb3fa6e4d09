// The version resource that Windows shows for the module file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "module_version.h"
#include "support/module_files.h"

namespace {

// Reads the module's version block into memory and compares its numeric part and its named texts
// with the expected version. An empty block stands for any failure to read it, and the test stops
// there before it queries anything. The queries return pointers into the block, so the block has
// to outlive them.
std::vector<char> versionInfoOf(const std::string& path) {
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) block.clear();
    return block;
}

std::string textOf(std::vector<char>& block, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    // The string table is fixed in the key, so a text filed under another one gives "(none)",
    // which then shows in the failed comparison.
    const std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
        return "(none)";
    }
    return std::string(value);
}

}  // namespace

TEST(VersionResource, NamesTheModuleAndItsVersionInTheFixedPartAndTheTexts) {
    std::vector<char> block = versionInfoOf(halvaneModulePath());
    ASSERT_FALSE(block.empty());

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, while the major number sits in the high word: MAKELONG(2,
    // 4) is 0x00040002, read as 4.2, and with MAKELONG(30, 0) the whole version is 4.2.0.30.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 4));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(30, 0));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 4));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(30, 0));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    EXPECT_EQ(textOf(block, "FileVersion"), HALVANE_MODULE_FILE_VERSION);
    EXPECT_EQ(textOf(block, "ProductVersion"), HALVANE_MODULE_FILE_VERSION);
    EXPECT_EQ(textOf(block, "InternalName"), "Halvane.dll");
    EXPECT_EQ(textOf(block, "OriginalFilename"), "Halvane.dll");
}
