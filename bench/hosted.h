#pragma once

#include <string>

#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/hosted_module.h"

namespace bench {

std::string modulePath();
const char* moduleFile();

// Halvane loaded by the reference host, the game's window open, the variables set as given.
struct Hosted {
    Hosted(int mode, bool kickoff, bool join, bool start);

    pluginsdk::HostedModule rig;
    pluginsdk::PluginHost& host = rig.host();
};

}  // namespace bench
