/*
 * Reads back what Dear ImGui drew and steers it through its internal structures. Glyphs are
 * recovered by matching texture corners in a window's vertex buffer with the default font. A
 * widget is located in order: widgetId computes its ID, seekWidget targets it before it is
 * submitted, and soughtWidget reads its rectangle afterwards. The state involved lives in the
 * current ImGui context.
 */
#include "gui_internals.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include <map>
#include <tuple>

static_assert(IMGUI_VERSION_NUM == HALVANE_IMGUI_VERSION_NUM,
              "this file reads Dear ImGui's internals as the release the build names has them: "
              "check each function against the new release, then change HALVANE_IMGUI_RELEASE");

namespace pluginsdk::gui {

const char* const TooltipWindowName = "##Tooltip_00";

namespace {

WindowState stateOf(const ImGuiWindow& window) {
    return {window.Active, window.Hidden, {window.Pos, window.Pos + window.Size}};
}

}  // namespace

void buildFonts() {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the pixels makes the atlas build itself if it has not yet; the pixels themselves
    // are not used here.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

void sendClipboardTo(void (*receive)(void* user, const char* text), void* user) {
    ImGuiIO& io = ImGui::GetIO();
    io.SetClipboardTextFn = receive;
    io.ClipboardUserData = user;
}

std::optional<WindowState> window(const char* name) {
    const ImGuiWindow* found = ImGui::FindWindowByName(name);
    if (!found) return std::nullopt;
    return stateOf(*found);
}

std::vector<DrawnGlyph> drawnGlyphs(const char* windowName) {
    std::vector<DrawnGlyph> drawn;
    const ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    if (!window) return drawn;
    const ImFont& font = *ImGui::GetDefaultFont();
    using Corners = std::tuple<float, float, float, float>;
    std::map<Corners, const ImFontGlyph*> glyphs;
    for (const ImFontGlyph& glyph : font.Glyphs) {
        // Glyphs without a quad, such as the space, are left out, so gaps in the text show only as
        // distances between pens.
        if (glyph.Visible) glyphs[{glyph.U0, glyph.V0, glyph.U1, glyph.V1}] = &glyph;
    }
    const ImVector<ImDrawVert>& vertices = window->DrawList->VtxBuffer;
    // A glyph's quad is four vertices in a row, clockwise from the top left, so i and i + 2 are
    // opposite corners.
    for (int i = 0; i + 3 < vertices.Size; ++i) {
        const ImDrawVert& topLeft = vertices[i];
        const ImDrawVert& bottomRight = vertices[i + 2];
        auto found = glyphs.find({topLeft.uv.x, topLeft.uv.y, bottomRight.uv.x, bottomRight.uv.y});
        if (found == glyphs.end()) continue;
        const ImFontGlyph& glyph = *found->second;
        // Takes the glyph's own offset off again: a quad that starts at x = 12 for a glyph with X0
        // = 2 gives a pen at 10.
        drawn.push_back({glyph.Codepoint, topLeft.pos.x - glyph.X0, topLeft.pos.y - glyph.Y0,
                         glyph.AdvanceX, topLeft.col, topLeft.pos.y >= window->InnerRect.Min.y});
        // With the loop's own step this skips the whole quad. Without a match the search moves on
        // by one vertex, because other shapes need not use four.
        i += 3;
    }
    return drawn;
}

FontMeasures defaultFontMeasures() {
    const ImFont& font = *ImGui::GetDefaultFont();
    return {font.FontSize, font.FindGlyph(' ')->AdvanceX};
}

std::string utf8(unsigned int codepoint) {
    // Room for the longest UTF-8 sequence, four bytes, and the closing NUL.
    char text[5] = {};
    ImTextCharToUtf8(text, codepoint);
    return text;
}

ImGuiID widgetId(const char* windowName, const std::string& label) {
    const ImGuiWindow* found = ImGui::FindWindowByName(windowName);
    // The explicit end lets NUL bytes inside the label count in the hash. The window's ID is the
    // seed, so the result fits a widget submitted directly in the window, not one inside a PushID
    // scope.
    return found ? ImGui::GetIDWithSeed(label.data(), label.data() + label.size(), found->ID) : 0;
}

void seekWidget(ImGuiID id) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::SetFocusID(id, window);
    // Clears the rectangle of an earlier target, so it cannot be taken for this widget's.
    window->NavRectRel[ImGuiNavLayer_Main] = ImRect();
}

std::optional<Rect> soughtWidget(ImGuiID id) {
    const ImGuiContext& context = *GImGui;
    if (context.NavId != id || !context.NavIdIsAlive) return std::nullopt;
    // The rectangle is kept relative to where the window's content starts.
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect relative = window->NavRectRel[ImGuiNavLayer_Main];
    const ImVec2 origin = window->DC.CursorStartPos;
    // A relative corner of (8, 30) with the content starting at (100, 200) becomes (108, 230).
    return Rect{relative.Min + origin, relative.Max + origin};
}

void recoverFrame() {
    ImGui::ErrorCheckEndFrameRecover(nullptr);
}

}  // namespace pluginsdk::gui
