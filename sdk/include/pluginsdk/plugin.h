#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

class CVarManagerWrapper;
class GameWrapper;

namespace BakkesMod::Plugin {

// The host's plugin base. Its members are compiled into, and exported from, every plugin module;
// the host shares the layout and writes both handles before it calls onLoad. The module never
// assigns them.
class PLUGIN_MODULE_API BakkesModPlugin {
public:
    BakkesModPlugin();
    BakkesModPlugin(const BakkesModPlugin& other);
    BakkesModPlugin(BakkesModPlugin&& other) noexcept;
    BakkesModPlugin& operator=(const BakkesModPlugin& other);
    BakkesModPlugin& operator=(BakkesModPlugin&& other) noexcept;
    // Not virtual: a plugin object is destroyed through its settings-window part.
    // Releases gameHandle, then managerHandle.
    ~BakkesModPlugin();

    // Called once per object on the host's game thread, after both handles are filled. An error it
    // raises passes on to the host.
    virtual void onLoad();
    // Called on the game thread before the host discards the plugin's callbacks and calls
    // destroyFn.
    virtual void onUnload();

    std::shared_ptr<CVarManagerWrapper> managerHandle;
    std::shared_ptr<GameWrapper> gameHandle;
};

// A plugin's page in the host's settings window. The host finds this part of a plugin object only
// through the object's run-time type information, and calls it on its render thread, between
// onLoad and onUnload.
//
// The module draws with its own copy of Dear ImGui into the host's context. Dear ImGui allocates
// through whichever copy makes the call, and the host frees what the module's copy allocated, so
// host and module must share one C runtime heap.
class PluginSettingsWindow {
public:
    // Destroys the whole plugin object.
    virtual ~PluginSettingsWindow() = default;
    // Called once per frame while the page is shown, inside the host's frame, and never before the
    // first setGuiContext.
    virtual void drawSettingsPage() = 0;
    // A new text, owned by the caller.
    virtual std::string getDisplayName() = 0;
    // The host's Dear ImGui context (an ImGuiContext*), to be made the module's current context.
    // Zero is accepted and leaves the module with no current context.
    virtual void setGuiContext(std::uintptr_t context) = 0;

protected:
    PluginSettingsWindow() = default;
    PluginSettingsWindow(const PluginSettingsWindow&) = default;
    PluginSettingsWindow& operator=(const PluginSettingsWindow&) = default;
};

}  // namespace BakkesMod::Plugin
