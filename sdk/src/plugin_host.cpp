#include "pluginsdk/host/plugin_host.h"

#if !defined(_MSC_VER)
#  include <cxxabi.h>
#endif

#include <optional>
#include <string>
#include <typeinfo>

#include "pluginsdk/host/plugin_call.h"
#include "pluginsdk/host/plugin_error.h"

namespace pluginsdk {

using BakkesMod::Plugin::BakkesModPlugin;
using BakkesMod::Plugin::PluginRecord;
using BakkesMod::Plugin::PluginSettingsWindow;

const PluginRecord& checkedRecord(const ModuleLibrary& library) {
    auto* record =
        static_cast<const PluginRecord*>(library.symbol(BakkesMod::Plugin::PluginRecordSymbol));
    const std::string module = library.path();
    if (!record) throw ModuleError(module + " exports no registration record \"exports\"");
    // Read nothing of it before it is known to be a whole record: a smaller object's neighbours
    // would be taken for its fields.
    if (!library.holdsDataObject(record, sizeof(PluginRecord))) {
        throw ModuleError(module + " exports \"exports\" that is no registration record of " +
                          std::to_string(sizeof(PluginRecord)) + " bytes");
    }
    if (record->apiVersion != BakkesMod::Plugin::PluginApiVersion) {
        throw ModuleError(module + " declares host interface version " +
                          std::to_string(record->apiVersion) + ", this host has " +
                          std::to_string(BakkesMod::Plugin::PluginApiVersion));
    }
    if (record->typeFlags != BakkesMod::Plugin::PluginKindStandard) {
        throw ModuleError(module + " declares plugin kind " + std::to_string(record->typeFlags) +
                          ", this host loads kind " +
                          std::to_string(BakkesMod::Plugin::PluginKindStandard));
    }
    if (!record->className || !*record->className) {
        throw ModuleError(module + " names no plugin class");
    }
    if (!record->displayName || !*record->displayName) {
        throw ModuleError(module + " gives no display name");
    }
    if (!record->createFn || !record->destroyFn) {
        throw ModuleError(module + " lacks its create or destroy function");
    }
    return *record;
}

PluginSettingsWindow* settingsWindowOf(BakkesModPlugin& plugin) {
#if defined(_MSC_VER)
    // Microsoft's type information lists every base of the whole object with its offset, and
    // types from different modules compare by their decorated names: a cross cast finds the part.
    return dynamic_cast<PluginSettingsWindow*>(&plugin);
#else
    // The plugin base's own type information lives in the module, out of this library's reach, so
    // the search starts from the whole object, whose type the object's table of virtual operations
    // records, and looks there for a public settings-window part.
    void* part = dynamic_cast<void*>(&plugin);
    const auto* settingsType =
        dynamic_cast<const abi::__class_type_info*>(&typeid(PluginSettingsWindow));
    if (!part || !settingsType || !typeid(plugin).__do_upcast(settingsType, &part)) return nullptr;
    return static_cast<PluginSettingsWindow*>(part);
#endif
}

struct PluginHost::Loaded {
    std::unique_ptr<ModuleLibrary> library;
    const PluginRecord* record = nullptr;
    std::shared_ptr<BakkesModPlugin> plugin;
    PluginSettingsWindow* settingsWindow = nullptr;
};

PluginHost::PluginHost() : PluginHost(ConsoleVariables::create(), GameSession::create()) {}

PluginHost::PluginHost(std::shared_ptr<ConsoleVariables> console, std::shared_ptr<GameSession> game)
    : console_(std::move(console)), game_(std::move(game)) {}

PluginHost::~PluginHost() {
    // The teardown is whole either way; what the plugin raised is no one's to hear any more.
    try {
        unload();
    } catch (...) {
    }
}

void PluginHost::load(const std::string& modulePath) {
    unload();
    auto loaded = std::make_unique<Loaded>();
    loaded->library = std::make_unique<ModuleLibrary>(modulePath);
    loaded->record = &checkedRecord(*loaded->library);
    std::shared_ptr<BakkesModPlugin>* owner = nullptr;
    {
        PluginCallScope call("createFn", modulePath);
        try {
            owner = reinterpret_cast<std::shared_ptr<BakkesModPlugin>*>(loaded->record->createFn());
        } catch (...) {
            call.rethrow();
        }
    }
    if (!owner || !*owner) throw ModuleError(modulePath + " created no plugin object");
    loaded->plugin = *owner;
    loaded->plugin->managerHandle = console_->makeManager();
    loaded->plugin->gameHandle = game_->makeGameWrapper();
    loaded->settingsWindow = settingsWindowOf(*loaded->plugin);
    BakkesModPlugin& plugin = *loaded->plugin;
    loaded_ = std::move(loaded);
    PluginCallScope call("onLoad", modulePath);
    plugin.onLoad();
}

void PluginHost::unload() {
    if (!loaded_) return;
    std::unique_ptr<Loaded> loaded = std::move(loaded_);
    // Whatever the plugin raises, every step runs; the first error passes on at the end, as a
    // copy of its message, since the exception object cannot outlive the module it came from.
    const std::string& module = loaded->library->path();
    std::optional<std::string> raised;
    {
        PluginCallScope call("onUnload", module);
        try {
            loaded->plugin->onUnload();
        } catch (...) {
            raised = call.failure();
        }
    }
    // The plugin's callbacks point at the object without owning it: they go before it does.
    console_->discardCallbacks();
    game_->discardHooks();
    loaded->settingsWindow = nullptr;
    loaded->plugin.reset();
    {
        PluginCallScope call("destroyFn", module);
        try {
            loaded->record->destroyFn();
        } catch (...) {
            if (!raised) raised = call.failure();
        }
    }
    loaded->library.reset();
    if (raised) throw PluginError(*raised);
}

bool PluginHost::loaded() const {
    return loaded_ != nullptr;
}

const PluginRecord* PluginHost::record() const {
    return loaded_ ? loaded_->record : nullptr;
}

BakkesModPlugin* PluginHost::plugin() const {
    return loaded_ ? loaded_->plugin.get() : nullptr;
}

PluginSettingsWindow* PluginHost::settingsWindow() const {
    return loaded_ ? loaded_->settingsWindow : nullptr;
}

}  // namespace pluginsdk
