#pragma once

#include <cstddef>
#include <cstdint>

namespace BakkesMod::Plugin {

// The host interface version a module built against this SDK declares.
inline constexpr std::int32_t PluginApiVersion = 95;
// The plugin kind of an ordinary plugin.
inline constexpr std::int32_t PluginKindStandard = 1;
// The name under which a module exports its PluginRecord.
inline constexpr const char* PluginRecordSymbol = "exports";

}  // namespace BakkesMod::Plugin

// PLUGIN_RECORD_UNPADDED: on the definition of a module's record, so that its symbol records its 64
// bytes. clang's address sanitizer would pad it with a red zone and record the padded size; g++'s
// records a global's own size, and warns on the attribute for a variable.
#if defined(__clang__)
#  define PLUGIN_RECORD_UNPADDED __attribute__((no_sanitize("address")))
#else
#  define PLUGIN_RECORD_UNPADDED
#endif

namespace BakkesMod::Plugin {

// [load thread] Returns the address of the module's std::shared_ptr<BakkesModPlugin> owner, which
// holds the one plugin object; the same address on every call. The module owns that owner: the
// caller copies it and never frees it.
using CreatePluginFunction = std::uintptr_t (*)();
// [load thread] Empties that owner and gives up the module's reference to the plugin object. Does
// nothing when the owner is already empty. The host calls it after onUnload, once it has discarded
// every callback the plugin handed over, and before it unloads the module.
using DestroyPluginFunction = void (*)();

// Exported by name as data; the module never reads or writes it after load. 64 bytes,
// little-endian, 64-bit addresses; the texts are constant and zero-terminated, owned by the module
// and valid until it is unloaded. The host reads the record on its load thread, before it calls
// anything in the module.
struct PluginRecord {
    std::int32_t apiVersion;  // PluginApiVersion
    std::uint32_t reserved0;  // zero
    const char* sourceFile;   // the module's main source file at build time; informational
    const char* className;
    const char* displayName;  // equal to what getDisplayName returns
    const char* versionText;  // "major.minor.patch"
    std::int32_t typeFlags;   // PluginKindStandard
    std::uint32_t reserved1;  // zero
    CreatePluginFunction createFn;
    DestroyPluginFunction destroyFn;
};

static_assert(offsetof(PluginRecord, apiVersion) == 0);
static_assert(offsetof(PluginRecord, sourceFile) == 8);
static_assert(offsetof(PluginRecord, className) == 16);
static_assert(offsetof(PluginRecord, displayName) == 24);
static_assert(offsetof(PluginRecord, versionText) == 32);
static_assert(offsetof(PluginRecord, typeFlags) == 40);
static_assert(offsetof(PluginRecord, createFn) == 48);
static_assert(offsetof(PluginRecord, destroyFn) == 56);
static_assert(sizeof(PluginRecord) == 64 && alignof(PluginRecord) == 8);

}  // namespace BakkesMod::Plugin
