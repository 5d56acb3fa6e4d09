/*
 * Brings up a hosted module in a fixed order (load, game window, variables, online), so that a
 * benchmark starts from a known state.
 */
#include "hosted.h"

#include "module_beside_program.h"

namespace bench {

const char* moduleFile() {
    return HALVANE_MODULE_FILE;
}

std::string modulePath() {
    return halvaneModuleBesideProgram();
}

namespace {

pluginsdk::HostedModule::Options rigOptions() {
    pluginsdk::HostedModule::Options options;
    options.hostWindowTitle = "Halvane benchmarks";
    return options;
}

}  // namespace

Hosted::Hosted(int mode, bool kickoff, bool join, bool start) : rig(modulePath(), rigOptions()) {
    rig.load();
    rig.openGameWindow();
    auto& console = host.console();
    // The console takes text: Hosted(2, false, false, false) sets Halvane_Mode to "2" and the
    // three switches to "0".
    console.set("Halvane_Mode", std::to_string(mode));
    console.set("onKickOff", kickoff ? "1" : "0");
    console.set("onGameJoin", join ? "1" : "0");
    console.set("onGameStart", start ? "1" : "0");
    host.game().setOnline(true);
}

}  // namespace bench
