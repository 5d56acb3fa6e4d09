#pragma once

// The host's settings window and the one reader of what its frames drew. Dear ImGui keeps one
// current context per process, so everything here that touches a context runs on the thread that
// draws the window (the render thread), one call at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pluginsdk/host/page_host.h"
#include "pluginsdk/plugin.h"

struct ImGuiContext;

namespace pluginsdk {

// Makes a Dear ImGui context current for the length of a scope and restores whatever was current
// before, also when the scope ends by an error. The guard owns neither context.
class CurrentGuiContext {
public:
    explicit CurrentGuiContext(ImGuiContext* context);  // [render thread]
    ~CurrentGuiContext();                               // [render thread]
    CurrentGuiContext(const CurrentGuiContext&) = delete;
    CurrentGuiContext& operator=(const CurrentGuiContext&) = delete;

private:
    ImGuiContext* previous_;
};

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

const char* kindName(PageWidget::Kind kind);  // [any thread]
// [any thread] The one way widgets are written for a reader: the kind, the state as Dear ImGui's
// log marks it, then the label, e.g. "radio (x) Set Window-Focus", "checkbox [ ] on game start",
// "text Credit".
std::string describe(const PageWidget& widget);
// [any thread] "[" the widgets described in order, separated by ", ", "]".
std::string describe(const std::vector<PageWidget>& widgets);

// A rectangle on the window's display, in pixels from its top left corner.
struct ScreenRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A run of text a frame drew: glyphs side by side on one line, in one colour. A gap of more than
// two spaces, another line or another colour starts the next run.
struct DrawnText {
    std::string text;
    // From where the pen stood before the first glyph to where it stood after the last, and from
    // the top of the line, as the font places it, one line height down.
    ScreenRect area;
    std::uint32_t colour = 0;  // packed as Dear ImGui packs colours (ImU32)
};

// The tooltip a frame showed.
struct ShownTooltip {
    std::string text;  // its lines joined by '\n', the runs on a line by the spaces between them
    ScreenRect area;   // the tooltip's window
};

// What one frame of a page showed. Its texts are read only when asked for (texts()), since
// reading them back costs about as much as the frame itself.
struct PageFrame {
    std::vector<PageWidget> widgets;  // in drawing order
    std::optional<ShownTooltip> tooltip;
};

// [render thread] A new Dear ImGui context as the host makes one: the settings window's display
// size and frame time, no settings or log file, its font atlas built. The current context stays as
// it was. The caller owns the context and destroys it (ImGui::DestroyContext).
ImGuiContext* createHostGuiContext();

// The host's settings window: its own Dear ImGui context (display, fonts, mouse) in which it opens
// a window and lets a plugin's page draw into it, one frame at a time. Input reaches the page only
// as a player's would: a mouse that moves, presses and releases. Every call leaves the current
// context as it found it. The page passed to a call is the caller's; the window keeps no pointer
// to it after the call.
class SettingsWindowHost : public PageHost {
public:
    // [render thread] `modulePath`: the module whose pages the window shows, as errors and the
    // record of the call under way name it; empty where it is not known.
    explicit SettingsWindowHost(std::string windowTitle, std::string modulePath = "");
    ~SettingsWindowHost() override;  // [render thread]
    SettingsWindowHost(const SettingsWindowHost&) = delete;
    SettingsWindowHost& operator=(const SettingsWindowHost&) = delete;

    // [any thread] The window's context, owned by the window; it dies with it.
    ImGuiContext* context() const;
    // [render thread] Hands this context to the page, as the host does before the page's first
    // frame. The page must not use it once the window is destroyed. An error the page raises
    // passes on as a PluginError naming setGuiContext and the module.
    void attach(BakkesMod::Plugin::PluginSettingsWindow& page) const override;

    // [render thread] One frame with the mouse where it is. An error raised while the page draws
    // passes on; the context is left ready for the next frame. In a frame with a tooltip, Dear
    // ImGui's log, and so the list of widgets, ends at the tooltip.
    PageFrame frame(BakkesMod::Plugin::PluginSettingsWindow& page);
    // [render thread] What the page shows with the mouse where it is (its button up): every widget
    // and the tooltip. Takes more than one frame when there is a tooltip.
    PageFrame view(BakkesMod::Plugin::PluginSettingsWindow& page);
    // [render thread] A frame with the mouse over the widget labelled `label` (the whole label, NUL
    // bytes included); nullopt if the page shows none. Its list of widgets ends at the tooltip.
    std::optional<PageFrame> hover(BakkesMod::Plugin::PluginSettingsWindow& page,
                                   const std::string& label);
    // [render thread] Press and release over the widget, on two frames; the frame of the release,
    // or nullopt. Its list of widgets ends at the tooltip.
    std::optional<PageFrame> click(BakkesMod::Plugin::PluginSettingsWindow& page,
                                   const std::string& label);
    // [render thread] The texts the page drew in the last frame, in its window below the title bar,
    // in drawing order; empty before the first frame.
    std::vector<DrawnText> texts() const;
    void moveMouseAway();  // [render thread] off every widget

    // [render thread] Draws the frame's draw data once it is rendered (e.g. a picture of the page);
    // called with the context current, after ImGui::Render. The window keeps the callable until it
    // is replaced.
    void onRendered(std::function<void()> render);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pluginsdk
