#include "Halvane.h"

#include <imgui.h>

#include <memory>

#include "host_binding.h"
#include "pluginsdk/cvar.h"
#include "pluginsdk/game.h"
#include "pluginsdk/game_facts.h"
#include "pluginsdk/window_system.h"
#include "version.h"

using BakkesMod::Plugin::BakkesModPlugin;
using BakkesMod::Plugin::PluginSettingsWindow;

namespace {

constexpr char ClassName[] = "Halvane";
constexpr char DisplayName[] = "Pellory";

constexpr char ModeVariable[] = "Halvane_Mode";
constexpr char ModeDescription[] = "0 = disabled, 1 = only sound, 2 = set focus to RL";

struct SwitchVariable {
    const char* name;
    const char* description;
    const char* label;    // of its check box on the settings page
    const char* tooltip;  // of that check box
};

constexpr SwitchVariable KickoffSwitch{"onKickOff", "Focus on KickOff", "on kickoff countdown",
                                       "Set focus/activate sound when a kickoff starts"};
constexpr SwitchVariable GameJoinSwitch{"onGameJoin", "Focus on GameJoin", "on joining countdown",
                                        "Set focus/activate sound when you join a game"};
constexpr SwitchVariable GameStartSwitch{"onGameStart", "Focus on GameStart", "on game start",
                                         "Set focus/activate sound when a game starts"};

constexpr char DisabledLabel[] = "Plugin disabled";
constexpr char OnlySoundLabel[] = "Activate sound";
constexpr char SetFocusLabel[] = "Set Window-Focus";
constexpr char FullscreenNote[] =
    "Note: Focus does not work in Fullscreen Mode\n"
    "If you want to focus RocketLeague change the Display Mode to Borderless/Windowed";
constexpr char SwitchesHeading[] = "Focus/activate sound:";
constexpr char Credit[] = "Made by Dorvick";
const ImVec4 CreditColour{1.0f, 0.0f, 0.4f, 0.5f};  // red, green, blue, alpha

// Dear ImGui takes these texts as printf formats and draws them unchanged only while none of them
// holds a conversion.
constexpr bool holdsNoConversion(const char* text) {
    for (; *text; ++text) {
        if (*text == '%') return false;
    }
    return true;
}
static_assert(holdsNoConversion(FullscreenNote) && holdsNoConversion(SwitchesHeading) &&
                  holdsNoConversion(Credit) && holdsNoConversion(KickoffSwitch.tooltip) &&
                  holdsNoConversion(GameJoinSwitch.tooltip) &&
                  holdsNoConversion(GameStartSwitch.tooltip),
              "a text drawn as a format holds a conversion character");

constexpr float SwitchMax = 1.0f;
constexpr float ModeMax = 2.0f;

// The module-wide owners. pluginInstance is defined first: teardown runs in reverse order, so
// sharedCvarManager is released before whatever pluginInstance still holds.
std::shared_ptr<BakkesModPlugin> pluginInstance;
std::shared_ptr<CVarManagerWrapper> sharedCvarManager;

// The callables handed to the host hold a plain pointer to the plugin and nothing else: the host
// discards them before the plugin object dies.
struct StoreMode {
    Halvane* plugin;
    void operator()(std::string, const CVarWrapper& changed) const {
        plugin->mode.store(changed.getIntValue(), std::memory_order_relaxed);
    }
};

template <std::atomic<bool> Halvane::*Field>
struct StoreSwitch {
    Halvane* plugin;
    void operator()(std::string, const CVarWrapper& changed) const {
        (plugin->*Field).store(changed.getBoolValue(), std::memory_order_relaxed);
    }
};

template <void (Halvane::*Handler)()>
struct HandleEvent {
    Halvane* plugin;
    void operator()(std::string) const { (plugin->*Handler)(); }
};

// Registers a variable with the plugin's usual flags and bounds [0, max], then attaches its
// callback; the variable's handle goes with this call.
void registerVariable(CVarManagerWrapper& cvars, const char* name, const char* description,
                      float max, ValueChangedCallback callback) {
    CVarWrapper variable =
        cvars.registerCvar(name, "0", description, false, true, 0.0f, true, max, true);
    variable.addOnValueChanged(std::move(callback));
}

// One check box, writing a click back as 0 or 1.
void drawSwitch(CVarWrapper& variable, const SwitchVariable& row) {
    bool ticked = variable.getBoolValue();
    if (ImGui::Checkbox(row.label, &ticked)) variable.setValue(ticked ? 1 : 0);
#if defined(__GNUC__) || defined(__clang__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Wformat-security"
#endif
    // The tooltip is one of the texts checked above; the compiler cannot see that through a
    // pointer.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip(row.tooltip);
#if defined(__GNUC__) || defined(__clang__)
#  pragma GCC diagnostic pop
#endif
}

}  // namespace

void Halvane::onLoad() {
    // Before anything reaches the host: a host that lacks an operation gets no registration.
    HostBinding::bindHostOperations();
    sharedCvarManager = managerHandle;

    CVarManagerWrapper& cvars = *managerHandle;
    registerVariable(cvars, ModeVariable, ModeDescription, ModeMax, StoreMode{this});
    registerVariable(cvars, KickoffSwitch.name, KickoffSwitch.description, SwitchMax,
                     StoreSwitch<&Halvane::focusOnKickOff>{this});
    registerVariable(cvars, GameJoinSwitch.name, GameJoinSwitch.description, SwitchMax,
                     StoreSwitch<&Halvane::focusOnGameJoin>{this});
    registerVariable(cvars, GameStartSwitch.name, GameStartSwitch.description, SwitchMax,
                     StoreSwitch<&Halvane::focusOnGameStart>{this});

    GameWrapper& game = *gameHandle;
    game.HookEventPost(GameFacts::KickoffCountdownBegins,
                       HandleEvent<&Halvane::handleKickoffCountdown>{this});
    game.HookEventPost(GameFacts::OnlineJoinStarts, HandleEvent<&Halvane::handleJoinStart>{this});
    game.HookEventPost(GameFacts::TeamBeginsPlay, HandleEvent<&Halvane::handleTeamBeginPlay>{this});
}

void Halvane::handleKickoffCountdown() {
    if (!focusOnKickOff.load(std::memory_order_relaxed)) return;
    if (mode.load(std::memory_order_relaxed) == ModeDisabled) return;
    if (!gameHandle->IsInOnlineGame()) return;
    applyWindowAction();
}

void Halvane::handleJoinStart() {
    if (!focusOnGameJoin.load(std::memory_order_relaxed)) return;
    if (mode.load(std::memory_order_relaxed) == ModeDisabled) return;
    applyWindowAction();
}

void Halvane::handleTeamBeginPlay() {
    if (!focusOnGameStart.load(std::memory_order_relaxed)) return;
    if (mode.load(std::memory_order_relaxed) == ModeDisabled) return;
    applyWindowAction();
}

void Halvane::applyWindowAction() {
    HWND window = FindWindowA(nullptr, GameFacts::MainWindowTitle);
    if (!window) return;
    // Read again: a change since the handler's test came from another thread and wins.
    switch (mode.load(std::memory_order_relaxed)) {
    case ModeOnlySound:
        SendMessageW(window, WM_SETFOCUS, 0, 0);
        break;
    case ModeSetFocus:
        SetForegroundWindow(window);
        break;
    default:
        break;
    }
}

void Halvane::drawSettingsPage() {
    // A host may draw the page of a plugin whose onLoad failed; nothing of such a host is called.
    if (!HostBinding::hostOperationsBound()) return;
    // A host may hand over no context at all; drawing without one would crash inside Dear ImGui.
    if (!ImGui::GetCurrentContext()) return;

    CVarManagerWrapper& cvars = *managerHandle;
    CVarWrapper modeVariable = cvars.getCvar(ModeVariable);
    if (!modeVariable) return;

    // A click changes what the buttons after it compare against, within this frame.
    int shownMode = modeVariable.getIntValue();
    if (ImGui::RadioButton(DisabledLabel, shownMode == ModeDisabled)) {
        modeVariable.setValue(ModeDisabled);
        shownMode = ModeDisabled;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton(OnlySoundLabel, shownMode == ModeOnlySound)) {
        modeVariable.setValue(ModeOnlySound);
        shownMode = ModeOnlySound;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton(SetFocusLabel, shownMode == ModeSetFocus)) {
        modeVariable.setValue(ModeSetFocus);
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip(FullscreenNote);
    ImGui::NewLine();
    ImGui::Text(SwitchesHeading);

    // Handles are released in reverse order of their lookup as each goes out of scope.
    CVarWrapper kickoff = cvars.getCvar(KickoffSwitch.name);
    if (!kickoff) return;
    drawSwitch(kickoff, KickoffSwitch);
    CVarWrapper gameJoin = cvars.getCvar(GameJoinSwitch.name);
    if (!gameJoin) return;
    drawSwitch(gameJoin, GameJoinSwitch);
    CVarWrapper gameStart = cvars.getCvar(GameStartSwitch.name);
    if (!gameStart) return;
    drawSwitch(gameStart, GameStartSwitch);

    ImGui::NewLine();
    ImGui::TextColored(CreditColour, Credit);
}

std::string Halvane::getDisplayName() {
    return DisplayName;
}

void Halvane::setGuiContext(std::uintptr_t context) {
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}

extern "C" {

std::uintptr_t getPlugin() {
    if (!pluginInstance) {
        // Destroyed as a whole through the settings window's virtual destructor; the ownership
        // record is allocated apart from, and after, the object.
        pluginInstance =
            std::shared_ptr<BakkesModPlugin>(new Halvane(), [](BakkesModPlugin* plugin) {
                delete static_cast<PluginSettingsWindow*>(static_cast<Halvane*>(plugin));
            });
    }
    return reinterpret_cast<std::uintptr_t>(&pluginInstance);
}

void deleteMe() {
    if (!pluginInstance) return;
    // Emptied before the object's last reference goes.
    std::shared_ptr<BakkesModPlugin> released = std::move(pluginInstance);
    released.reset();
}

PLUGIN_RECORD_UNPADDED const BakkesMod::Plugin::PluginRecord exports = {
    BakkesMod::Plugin::PluginApiVersion,
    0,
    __FILE__,
    ClassName,
    DisplayName,
    HALVANE_VERSION_TEXT,
    BakkesMod::Plugin::PluginKindStandard,
    0,
    &getPlugin,
    &deleteMe,
};
}
