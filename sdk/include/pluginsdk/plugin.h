#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

class CVarManagerWrapper;
class GameWrapper;

namespace BakkesMod::Plugin {

// The host's plugin base. Its members are compiled into, and exported from, every plugin module;
// the host shares the layout. The module creates the object and owns it through the owner that
// createFn returns (registration.h); the host holds a second owner while the plugin is loaded.
class PLUGIN_MODULE_API BakkesModPlugin {
public:
    BakkesModPlugin();                                             // [load thread]
    BakkesModPlugin(const BakkesModPlugin& other);                 // [any thread]
    BakkesModPlugin(BakkesModPlugin&& other) noexcept;             // [any thread]
    BakkesModPlugin& operator=(const BakkesModPlugin& other);      // [any thread]
    BakkesModPlugin& operator=(BakkesModPlugin&& other) noexcept;  // [any thread]
    // [any thread] Wherever the last owner lets go: destroyFn, module teardown, or a copy of the
    // owner held elsewhere. Not virtual: a plugin object is destroyed through its settings-window
    // part. Releases gameHandle, then managerHandle.
    ~BakkesModPlugin();

    // [load thread] Called once per object, after both handles are filled. An error it raises
    // passes on to the host.
    virtual void onLoad();
    // [load thread] Called before the host discards the plugin's callbacks and calls destroyFn.
    virtual void onUnload();

    // Shared owners of the host's console-variable manager and game: the host writes both before
    // onLoad; the module never assigns them.
    std::shared_ptr<CVarManagerWrapper> managerHandle;
    std::shared_ptr<GameWrapper> gameHandle;
};

// A plugin's page in the host's settings window. The host finds this part of a plugin object only
// through the object's run-time type information, and uses it between onLoad and onUnload without
// owning it.
//
// The module draws with its own copy of Dear ImGui into the host's context. Dear ImGui allocates
// through whichever copy makes the call, and the host frees what the module's copy allocated, so
// host and module must share one C runtime heap.
class PluginSettingsWindow {
public:
    // [any thread] Destroys the whole plugin object, where its last owner lets go.
    virtual ~PluginSettingsWindow() = default;
    // [render thread] Called once per frame while the page is shown, inside the host's frame, and
    // never before the first setGuiContext.
    virtual void drawSettingsPage() = 0;
    // [render thread] A new text, owned by the caller.
    virtual std::string getDisplayName() = 0;
    // [render thread] The host's Dear ImGui context (an ImGuiContext*), to be made the module's
    // current context; the host keeps owning it. Zero is accepted and leaves the module with no
    // current context.
    virtual void setGuiContext(std::uintptr_t context) = 0;

protected:
    PluginSettingsWindow() = default;                                        // [load thread]
    PluginSettingsWindow(const PluginSettingsWindow&) = default;             // [any thread]
    PluginSettingsWindow& operator=(const PluginSettingsWindow&) = default;  // [any thread]
};

}  // namespace BakkesMod::Plugin
