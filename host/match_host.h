#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config_file.h"
#include "observation_log.h"
#include "pluginsdk/host/console.h"
#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/game_session.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/settings_host.h"
#include "task_thread.h"

// A command the host could not carry out; message() says why. The message may echo bytes of the
// script, NUL included, so what() can end early; message() holds it whole.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// The host side of a match: the plugin host, the game, the host's own window and the game's, and
// the settings window, with their threads as the mod host has them: loading, console commands,
// events and windows on the game thread, the settings page on the render thread. Everything the
// host sees goes to the log. Use from one thread; each call returns when its work is done.
class MatchHost {
public:
    // Reads the config file (when given), reporting each malformed line; it is applied at the
    // first load and saved into whenever a saved variable changes. A file that exists but cannot
    // be read is reported and never written.
    MatchHost(ObservationLog& log, std::optional<std::string> configPath);
    ~MatchHost();
    MatchHost(const MatchHost&) = delete;
    MatchHost& operator=(const MatchHost&) = delete;

    // Loads the module as the mod host does, then applies the saved configuration and the values
    // of variables that outlived an earlier load through the console, so that the plugin's
    // callbacks run. Throws pluginsdk::ModuleError for a file that is no plugin module.
    void load(const std::string& modulePath);
    void reload();  // unload, then load the same module again
    void unload();

    bool isVariable(const std::string& name) const;
    void setVariable(const std::string& name, const std::string& value);  // as the console does
    void printVariable(const std::string& name);
    void listVariables();

    void setOnline(bool online);
    // Opens the game's window behind the host's own, which is then in front.
    void openGameWindow(const std::string& title);
    void closeGameWindow();
    void fire(const std::string& eventName);

    // Each reports every widget of the page and its tooltip, as the page shows them afterwards.
    void drawPage();
    void hover(const std::string& label);
    void click(const std::string& label);
    // A picture of the page, with the mouse over `hoverLabel` when given (native builds only).
    void savePicture(const std::string& path, const std::optional<std::string>& hoverLabel);

    // What the host checks after each command: whether the game's window came to the front, and
    // whether saved variables changed, which are then saved. A save that fails is reported as an
    // error of the settings file, and the match goes on.
    void settle();

    // False once the settings file could not be read or a change could not be saved.
    bool settingsKept() const { return settingsKept_; }

private:
    void applyAfterLoad(const std::map<std::string, std::string>& outlived);
    ConfigValues savedValues() const;
    void save();
    BakkesMod::Plugin::PluginSettingsWindow& page();  // render thread
    void report(const pluginsdk::PageFrame& frame);

    ObservationLog& log_;
    std::optional<std::string> configPath_;
    bool configWritable_ = true;
    bool settingsKept_ = true;
    std::vector<ConfigEntry> pendingConfig_;  // applied at the first load only
    ConfigValues lastSeen_;                   // the saved variables after the latest command
    std::set<std::string> unsaved_;           // changed since the last save that succeeded
    std::string modulePath_;
    std::shared_ptr<pluginsdk::ConsoleVariables> console_;
    std::shared_ptr<pluginsdk::GameSession> game_;

    // Declared before what they own, so that they outlive it.
    TaskThread gameThread_;
    TaskThread renderThread_;

    // Game thread.
    std::unique_ptr<pluginsdk::PluginHost> plugins_;
    std::unique_ptr<pluginsdk::TopLevelWindow> hostWindow_;
    std::unique_ptr<pluginsdk::TopLevelWindow> gameWindow_;
    bool gameWindowInFront_ = false;

    // Render thread.
    std::unique_ptr<pluginsdk::SettingsWindowHost> settingsWindow_;
    BakkesMod::Plugin::PluginSettingsWindow* page_ = nullptr;
};
