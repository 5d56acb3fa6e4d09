#pragma once

// What the settings window needs of Dear ImGui beyond the calls a page itself makes, all in one
// place: the font atlas and its measures, the clipboard that receives the text log, the window's
// navigation rectangle, its draw list's glyph quads and the tooltip window's name. Much of it is
// not part of Dear ImGui's stable interface, so the file that defines these functions accepts one
// release only and fails to compile with any other. Private to the settings window's library:
// nothing outside sdk/src includes it.
//
// Each function works on the current context, which belongs to the thread that draws the window
// (the render thread).

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

namespace pluginsdk::gui {

struct Rect {
    ImVec2 min;
    ImVec2 max;
};

// A window of the last frame: whether it was submitted, whether it was still hidden (as a new
// tooltip is in its first frame, while Dear ImGui measures it), where it stood.
struct WindowState {
    bool active = false;
    bool hidden = false;
    Rect rect;
};

// A glyph of the default font that a window drew in the last frame, read back from its textured
// quad, whose texture corners name the glyph.
struct DrawnGlyph {
    unsigned int codepoint = 0;
    float pen = 0.0f;      // where the pen stood
    float top = 0.0f;      // the top of the glyph's line, as the font places it
    float advance = 0.0f;  // how far the glyph moves the pen
    ImU32 colour = 0;
    bool inContent = false;  // inside the window's content area, below its title bar
};

// What the default font measures, in pixels.
struct FontMeasures {
    float lineHeight = 0.0f;
    float spaceAdvance = 0.0f;  // how far a space moves the pen
};

// The window Dear ImGui draws the frame's first tooltip in.
extern const char* const TooltipWindowName;

// [render thread] Builds the font atlas of the current context, which a frame needs before it
// starts.
void buildFonts();

// [render thread] Hands whatever the current context puts on the clipboard, its text log
// included, to `receive` with `user`, instead of the system's clipboard. The caller keeps `user`
// alive as long as the context.
void sendClipboardTo(void (*receive)(void* user, const char* text), void* user);

// [render thread] nullopt when there is no such window.
std::optional<WindowState> window(const char* name);
// [render thread] The glyphs the window drew, in drawing order; empty when there is no such
// window.
std::vector<DrawnGlyph> drawnGlyphs(const char* windowName);
FontMeasures defaultFontMeasures();        // [render thread]
std::string utf8(unsigned int codepoint);  // [any thread] the code point's UTF-8 bytes

// [render thread] The ID a widget labelled `label` (the whole label, NUL bytes included) has in the
// window; 0 when there is no such window.
ImGuiID widgetId(const char* windowName, const std::string& label);
// [render thread] Inside the window being drawn: makes the widget the navigation target, so that
// Dear ImGui records its rectangle when the window submits it.
void seekWidget(ImGuiID id);
// [render thread] Inside the window being drawn, after its widgets: where the widget sought was
// drawn, in screen coordinates; nullopt when the window did not submit it.
std::optional<Rect> soughtWidget(ImGuiID id);
// [render thread] Closes every window and scope left open by an error inside the frame, so that
// it can be ended.
void recoverFrame();

}  // namespace pluginsdk::gui
