#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pluginsdk/host/page_host.h"
#include "pluginsdk/plugin.h"

struct ImGuiContext;

namespace pluginsdk {

// One widget of a drawn page, as Dear ImGui's text log records it.
struct PageWidget {
    enum class Kind { RadioButton, Checkbox, Text };
    Kind kind = Kind::Text;
    std::string label;
    bool state = false;  // selected or ticked; false for text

    bool operator==(const PageWidget& other) const {
        return kind == other.kind && label == other.label && state == other.state;
    }
};

const char* kindName(PageWidget::Kind kind);
// The one way widgets are written for a reader: the kind, the state as Dear ImGui's log marks it,
// then the label, e.g. "radio (x) Set Window-Focus", "checkbox [ ] on game start", "text Credit".
std::string describe(const PageWidget& widget);
// "[" the widgets described in order, separated by ", ", "]".
std::string describe(const std::vector<PageWidget>& widgets);

// What one frame of a page showed.
struct PageFrame {
    std::vector<PageWidget> widgets;  // in drawing order
    std::optional<std::string> tooltip;
};

// A new Dear ImGui context as the host makes one, left current: the settings window's display size
// and frame time, no settings or log file, its font atlas built. The caller destroys it.
ImGuiContext* createHostGuiContext();

// The host's settings window: its own Dear ImGui context (display, fonts, mouse) in which it opens
// a window and lets a plugin's page draw into it, one frame at a time. Input reaches the page only
// as a player's would: a mouse that moves, presses and releases. Use from one thread at a time.
class SettingsWindowHost : public PageHost {
public:
    explicit SettingsWindowHost(std::string windowTitle);
    ~SettingsWindowHost() override;
    SettingsWindowHost(const SettingsWindowHost&) = delete;
    SettingsWindowHost& operator=(const SettingsWindowHost&) = delete;

    ImGuiContext* context() const;
    // Hands this context to the page, as the host does before the page's first frame.
    void attach(BakkesMod::Plugin::PluginSettingsWindow& page) const override;

    // One frame with the mouse where it is. An error raised while the page draws passes on; the
    // context is left ready for the next frame. In a frame with a tooltip, Dear ImGui's log, and
    // so the list of widgets, ends at the tooltip.
    PageFrame frame(BakkesMod::Plugin::PluginSettingsWindow& page);
    // What the page shows with the mouse where it is (its button up): every widget and the
    // tooltip. Takes more than one frame when there is a tooltip.
    PageFrame view(BakkesMod::Plugin::PluginSettingsWindow& page);
    // A frame with the mouse over the widget labelled `label` (the whole label, NUL bytes
    // included); nullopt if the page shows none. Its list of widgets ends at the tooltip.
    std::optional<PageFrame> hover(BakkesMod::Plugin::PluginSettingsWindow& page,
                                   const std::string& label);
    // Press and release over the widget, on two frames; the frame of the release, or nullopt. Its
    // list of widgets ends at the tooltip.
    std::optional<PageFrame> click(BakkesMod::Plugin::PluginSettingsWindow& page,
                                   const std::string& label);
    // Moves the mouse off every widget.
    void moveMouseAway();

    // Draws the frame's draw data once it is rendered (e.g. a picture of the page); called with
    // the context current, after ImGui::Render.
    void onRendered(std::function<void()> render);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pluginsdk
