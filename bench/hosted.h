#pragma once

#include <string>

#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/plugin_host.h"

namespace bench {

std::string modulePath();
const char* moduleFile();

// Halvane loaded by the reference host, the game's window open, the variables set as given.
struct Hosted {
    Hosted(int mode, bool kickoff, bool join, bool start) {
        host.load(modulePath());
        auto& console = host.console();
        console.set("Halvane_Mode", std::to_string(mode));
        console.set("onKickOff", kickoff ? "1" : "0");
        console.set("onGameJoin", join ? "1" : "0");
        console.set("onGameStart", start ? "1" : "0");
        host.game().setOnline(true);
    }

    pluginsdk::PluginHost host;
    pluginsdk::TopLevelWindow gameWindow{GameFacts::MainWindowTitle, {}};
};

}  // namespace bench
