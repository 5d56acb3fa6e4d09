/*
 * Reads the registration record that the built module exports and compares it with what the plugin
 * should declare: its fields, the layout of its bytes, its two entry points and its version. Each
 * test opens the module itself and keeps it open while it reads, because the record lies in the
 * module's own memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expected_page.h"
#include "module_version.h"
#include "plugin_shape.h"
#include "pluginsdk/host/plugin_host.h"
#include "support/module_files.h"

using BakkesMod::Plugin::PluginRecord;

TEST(RegistrationRecord, DescribesHalvaneFieldByField) {
    pluginsdk::ModuleLibrary module(halvaneModulePath());
    const auto* record = static_cast<const PluginRecord*>(module.symbol("exports"));
    ASSERT_NE(record, nullptr);

    EXPECT_EQ(record->apiVersion, 95);
    EXPECT_EQ(record->typeFlags, 1);
    EXPECT_STREQ(record->className, "Halvane");
    EXPECT_STREQ(record->displayName, expected_page::PageName);
    EXPECT_STREQ(record->versionText, HALVANE_MODULE_VERSION);
    ASSERT_NE(record->sourceFile, nullptr);
    const std::string source = record->sourceFile;
    EXPECT_NE(source.find("Halvane.cpp"), std::string::npos) << source;

    // The alignment gaps after the two 32-bit fields hold zeros.
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    // The 32-bit fields lie at offsets 0 and 40, and an 8-byte field follows each, which leaves
    // bytes 4 to 7 and 44 to 47 unused.
    for (std::size_t offset : {4u, 5u, 6u, 7u, 44u, 45u, 46u, 47u}) {
        EXPECT_EQ(bytes[offset], 0) << "byte " << offset;
    }
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % 8, 0u);
}

TEST(RegistrationRecord, CreateAndDestroyAreTheExportedEntryPoints) {
    pluginsdk::ModuleLibrary module(halvaneModulePath());
    const auto& record = pluginsdk::checkedRecord(module);
    // Comparing addresses proves that the record and the exported names lead to the same
    // functions, and not merely to functions that behave alike.
    EXPECT_EQ(reinterpret_cast<void*>(record.createFn), module.symbol("getPlugin"));
    EXPECT_EQ(reinterpret_cast<void*>(record.destroyFn), module.symbol("deleteMe"));
}

// The version is written twice on purpose, in Halvane/version.h and in the plugin's shape: a
// release changes both, and a change of one alone fails here.
TEST(RegistrationRecord, ShowsTheVersionOfThePluginsShape) {
    pluginsdk::ModuleLibrary module(halvaneModulePath());
    EXPECT_STREQ(pluginsdk::checkedRecord(module).versionText, plugin_shape::VersionText);
    EXPECT_STREQ(HALVANE_MODULE_FILE_VERSION, plugin_shape::FileVersionText)
        << "the file version Halvane/version.h gives the module";
}
