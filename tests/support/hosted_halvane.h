#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/hosted_module.h"
#include "pluginsdk/host/value_text.h"
#include "support/module_files.h"

// Halvane loaded by the reference host, with the host's own window in front and, unless a test
// closes it, the game's window open behind it.
class HostedHalvane : public ::testing::Test {
protected:
    HostedHalvane() : rig(halvaneModulePath(), rigOptions()) {
        rig.load();
        rig.openGameWindow();
    }

    // Everything the rig counted since the test began.
    pluginsdk::Effects seen() const { return rig.effects(); }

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

    std::vector<std::string> lookedUp;  // titles, where the window system shows lookups
    const bool lookupsVisible = pluginsdk::HostedModule::observesWindowSystem();
    pluginsdk::HostedModule rig;
    pluginsdk::PluginHost& host = rig.host();

private:
    pluginsdk::HostedModule::Options rigOptions() {
        pluginsdk::HostedModule::Options options;
        options.hostWindowTitle = "Halvane test host";
        options.listener.lookup = [this](const char* title, bool) { lookedUp.emplace_back(title); };
        return options;
    }
};
