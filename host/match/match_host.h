#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_error.h"
#include "observation_log.h"
#include "pluginsdk/host/hosted_module.h"
#include "pluginsdk/host/settings_host.h"
#include "saved_settings.h"
#include "task_thread.h"

// The host side of a match, a front end on pluginsdk::HostedModule: the rig holds the plugin host,
// the game, the host's own window and the game's; this adds the settings window, the settings file
// (SavedSettings) and the threads as the mod host has them: loading, console commands, events and
// windows on the game thread, the settings page on the render thread. Everything the host sees goes
// to the log. Use from one thread; each call returns when its work is done.
class MatchHost {
public:
    // Reads the config file (when given), as SavedSettings does.
    MatchHost(ObservationLog& log, std::optional<std::string> configPath, std::string modulePath);
    ~MatchHost();
    MatchHost(const MatchHost&) = delete;
    MatchHost& operator=(const MatchHost&) = delete;

    // Loads the module as the mod host does, then applies the saved configuration and the values
    // the console kept from an earlier load, so that the plugin's callbacks run. Throws
    // pluginsdk::ModuleError for a file that is no plugin module; an error raised by the
    // plugin's onLoad passes on as a std::runtime_error naming onLoad and the module.
    void load();
    void reload();  // unload, then load the same module again
    // The whole unload; then an error the plugin raised passes on as load() passes it. Returns the
    // display name of the plugin unloaded, or none when none was loaded.
    std::optional<std::string> unload();
    bool isLoaded();
    // The module's file name without its folder and ending, as the mod host's `plugin` command
    // names it.
    std::string pluginName() const;

    ObservationLog& log() { return log_; }

    bool isVariable(const std::string& name) const;
    std::vector<std::string> variableNames();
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
    // The labels of the widgets hover and click take (the page's texts are none of them), as the
    // page shows them now, in drawing order; none without a page.
    std::vector<std::string> pageLabels();
    // A picture of the page, with the mouse over `hoverLabel` when given (native builds only),
    // written to the file at `path`, or onto `out` (standard output) as the PNG's bytes alone.
    void savePicture(const std::string& path, const std::optional<std::string>& hoverLabel);
    void writePicture(std::ostream& out, const std::optional<std::string>& hoverLabel);

    // After each command. Where the window system cannot be observed, the game's window coming to
    // the front is seen only here, by asking which window is in front; elsewhere the rig has
    // reported it as it happened.
    void reportGameWindowInFront();
    // After each command: saves the saved variables that changed since the last call. A save that
    // fails is reported as an error of the settings file, and the match goes on.
    void saveChangedSettings();

    // False once the settings file could not be read or a change could not be saved.
    bool settingsKept() const { return settings_.kept(); }

private:
    // The PNG's bytes of the picture savePicture describes.
    std::string drawnPicture(const std::optional<std::string>& hoverLabel);
    pluginsdk::ConsoleVariables& console() const { return rig_->host().console(); }
    void closeSettingsWindow();
    void gameWindowCameToFront();                     // game thread
    BakkesMod::Plugin::PluginSettingsWindow& page();  // render thread
    void report(const pluginsdk::PageFrame& frame);
    // render thread: what pageLabels() gives, for this page.
    std::vector<std::string> pointableLabels(BakkesMod::Plugin::PluginSettingsWindow& shown);
    // The error for a label hover and click do not take, listing those they do.
    CommandError noWidgetLabelled(BakkesMod::Plugin::PluginSettingsWindow& shown,
                                  const std::string& label);  // render thread

    ObservationLog& log_;
    SavedSettings settings_;
    std::string modulePath_;

    // Declared before what they own, so that they outlive it.
    TaskThread gameThread_;
    TaskThread renderThread_;

    // Game thread.
    std::unique_ptr<pluginsdk::HostedModule> rig_;
    bool gameWindowInFront_ = false;  // since the host's own window was last put in front

    // Render thread.
    std::unique_ptr<pluginsdk::SettingsWindowHost> settingsWindowHost_;
    BakkesMod::Plugin::PluginSettingsWindow* page_ = nullptr;
};
