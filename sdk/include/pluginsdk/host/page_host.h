#pragma once

#include "pluginsdk/plugin.h"

namespace pluginsdk {

// What shows plugins' settings pages: it hands a page the Dear ImGui context the page draws into,
// as the host does before the page's first frame. The host's settings window (SettingsWindowHost)
// is one; this interface lets host parts that do not draw pass pages on without Dear ImGui.
class PageHost {
public:
    virtual ~PageHost() = default;  // [any thread]
    // [render thread] The page stays the plugin's; the context stays the page host's.
    virtual void attach(BakkesMod::Plugin::PluginSettingsWindow& page) const = 0;
};

}  // namespace pluginsdk
