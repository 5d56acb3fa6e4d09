#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/value_text.h"
#include "support/module_files.h"

// What the host and the window system saw while the plugin ran.
struct Observations {
    int onlineAsked = 0;
    std::vector<std::string> lookups;  // titles looked up, where the window system shows them
    int focusMessages = 0;             // WM_SETFOCUS handled by the game's window
    int otherMessages = 0;
};

// Halvane loaded by the reference host, with the host's own window in front and, unless a test
// closes it, the game's window open behind it.
class HostedHalvane : public ::testing::Test {
protected:
    HostedHalvane() {
        lookupsVisible = pluginsdk::observeWindowSystem(
            {[this](const std::string& title, bool) { seen.lookups.push_back(title); }, {}, {}});
        host.game().onOnlineAsked([this](bool) { ++seen.onlineAsked; });
        host.load(halvaneModulePath());
        openGameWindow(GameFacts::MainWindowTitle);
        hostWindow.bringToFront();
    }
    ~HostedHalvane() override {
        host.unload();
        pluginsdk::observeWindowSystem({});
    }

    void openGameWindow(const std::string& title) {
        gameWindow = std::make_unique<pluginsdk::TopLevelWindow>(
            title, [this](UINT message, WPARAM wParam, LPARAM lParam) {
                if (message == WM_SETFOCUS && wParam == 0 && lParam == 0) {
                    ++seen.focusMessages;
                } else {
                    ++seen.otherMessages;
                }
            });
    }
    void closeGameWindow() { gameWindow.reset(); }
    bool gameWindowInFront() const {
        return gameWindow && pluginsdk::foregroundWindow() == gameWindow->handle();
    }

    // Through the console, as a player types it; values past the bounds go in unfiltered.
    void set(const std::string& name, int value) {
        auto info = host.console().find(name);
        ASSERT_TRUE(info) << name;
        const std::string text = pluginsdk::numberText(static_cast<double>(value));
        const auto number = static_cast<float>(value);
        bool withinBounds = number >= info->min && number <= info->max;
        auto result = withinBounds ? host.console().set(name, text)
                                   : host.console().storeUnbounded(name, text);
        ASSERT_EQ(result, pluginsdk::SetResult::Stored) << name;
    }
    void fire(const char* eventName) { host.game().fire(eventName); }

    Observations seen;
    bool lookupsVisible = false;
    pluginsdk::PluginHost host;
    pluginsdk::TopLevelWindow hostWindow{"Halvane test host", {}};
    std::unique_ptr<pluginsdk::TopLevelWindow> gameWindow;
};
