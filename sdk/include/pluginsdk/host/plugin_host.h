#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "pluginsdk/host/console.h"
#include "pluginsdk/host/game_session.h"
#include "pluginsdk/plugin.h"
#include "pluginsdk/registration.h"

namespace pluginsdk {

// A module file that cannot be used as a plugin; what() names the reason.
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An opened module file, owned by this object: opening it runs the module's start-up, closing it
// the module's teardown.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const std::string& path);  // [load thread] throws ModuleError
    ~ModuleLibrary();                                 // [load thread]
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // [any thread] The exported name's address in the module, valid while it is open; null when
    // the module exports no such name.
    void* symbol(const char* name) const;
    // [any thread] True when `address`, an exported name's address in this module, starts a data
    // object of `size` bytes: one whose symbol records that type and exactly that size (ELF), or
    // `size` bytes that lie within one section of data that is not code (PE, whose exports record
    // no sizes).
    bool holdsDataObject(const void* address, std::size_t size) const;
    const std::string& path() const { return path_; }  // [any thread]

private:
    std::string path_;
    void* handle_ = nullptr;
};

// [any thread] The module's registration record, once it has been checked to describe a plugin of
// this host's interface; throws ModuleError naming what is wrong. Calls nothing in the module. The
// record is the module's, valid while the library is open.
const BakkesMod::Plugin::PluginRecord& checkedRecord(const ModuleLibrary& library);

// [any thread] The settings-window part of a plugin object, found through the object's run-time
// type information; null for a plugin without a settings page. A part of the object, not an owner.
BakkesMod::Plugin::PluginSettingsWindow* settingsWindowOf(
    BakkesMod::Plugin::BakkesModPlugin& plugin);

// Loads one plugin module at a time the way the mod host does, into its console and game, which
// it shares with whoever gave them. While a plugin is loaded the host holds the module open and
// one owner of the plugin object.
class PluginHost {
public:
    PluginHost();  // [any thread] with a console and a game session of its own
    PluginHost(std::shared_ptr<ConsoleVariables> console,
               std::shared_ptr<GameSession> game);  // [any thread]
    // [load thread] Unloads; an error the plugin raises then is dropped: unload() first to hear it.
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // [load thread] Opens the module, checks its record, creates the plugin, fills both handles and
    // calls onLoad. Throws ModuleError (nothing loaded) for a file that is no plugin module, and a
    // PluginError naming createFn and the module (nothing loaded) for an error createFn raised; an
    // error raised by onLoad passes on as it is, with the plugin left loaded, so that it can be
    // unloaded.
    void load(const std::string& modulePath);
    // [load thread] onUnload, then every callback the plugin handed over is discarded, then the
    // plugin is destroyed and the module closed. Does nothing when nothing is loaded. All of it
    // happens whatever onUnload or destroyFn raises; afterwards the first such error passes on as a
    // PluginError that names the call and the module, with nothing loaded.
    void unload();

    // [load thread] What is loaded, or null: the module's record, the plugin object and its
    // settings page, none of them owned by the caller and each valid until the next unload.
    bool loaded() const;
    const BakkesMod::Plugin::PluginRecord* record() const;
    BakkesMod::Plugin::BakkesModPlugin* plugin() const;
    BakkesMod::Plugin::PluginSettingsWindow* settingsWindow() const;

    ConsoleVariables& console() const { return *console_; }  // [any thread]
    GameSession& game() const { return *game_; }             // [any thread]

private:
    struct Loaded;

    std::shared_ptr<ConsoleVariables> console_;
    std::shared_ptr<GameSession> game_;
    std::unique_ptr<Loaded> loaded_;
};

}  // namespace pluginsdk
