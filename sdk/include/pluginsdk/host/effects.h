#pragma once

#include <string>

namespace pluginsdk {

// What a hosted plugin did, as the host and the window system saw it.
struct Effects {
    int onlineAsked = 0;  // IsInOnlineGame answered by the rig's game session
    // Every FindWindowA made while the rig lives, found or not: a lookup belongs to no rig's
    // window, so each live rig counts all of them.
    int lookups = 0;
    int focusMessages = 0;      // WM_SETFOCUS with both parameters 0, handled by the game's window
    int otherMessages = 0;      // every other message the game's window handled
    int foregroundChanges = 0;  // the game's window made the foreground window, again or not

    bool operator==(const Effects& other) const = default;  // [any thread]
    // [any thread] "online asked 1, lookups 1, ..." for reports.
    std::string describe() const;
};

}  // namespace pluginsdk
