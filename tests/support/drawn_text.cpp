#include "support/drawn_text.h"

#include <imgui_internal.h>

#include <cmath>
#include <map>
#include <tuple>

std::vector<DrawnText> drawnTexts(ImGuiContext* context, const char* windowName) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    std::vector<DrawnText> texts;
    ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    if (!window || !font) {
        ImGui::SetCurrentContext(previous);
        return texts;
    }
    // Each visible glyph is a textured quad whose texture corners name it.
    using Corners = std::tuple<float, float, float, float>;
    std::map<Corners, const ImFontGlyph*> glyphs;
    for (const ImFontGlyph& glyph : font->Glyphs) {
        if (glyph.Visible) glyphs[{glyph.U0, glyph.V0, glyph.U1, glyph.V1}] = &glyph;
    }
    const float space = font->FindGlyph(' ')->AdvanceX;
    float penAfter = 0.0f;
    const ImVector<ImDrawVert>& vertices = window->DrawList->VtxBuffer;
    for (int i = 0; i + 3 < vertices.Size; ++i) {
        const ImDrawVert& topLeft = vertices[i];
        const ImDrawVert& bottomRight = vertices[i + 2];
        auto found = glyphs.find({topLeft.uv.x, topLeft.uv.y, bottomRight.uv.x, bottomRight.uv.y});
        if (found == glyphs.end()) continue;
        const ImFontGlyph& glyph = *found->second;
        const float pen = topLeft.pos.x - glyph.X0;
        const float top = topLeft.pos.y - glyph.Y0;
        if (topLeft.pos.y < window->InnerRect.Min.y) {
            i += 3;
            continue;
        }
        const float gap = pen - penAfter;
        if (texts.empty() || texts.back().colour != topLeft.col ||
            std::fabs(texts.back().top - top) > 0.5f || gap > 2.0f * space || gap < 0.0f) {
            texts.push_back({"", pen, top, topLeft.col});
        } else if (long spaces = std::lround(gap / space); spaces > 0) {
            texts.back().text.append(static_cast<std::size_t>(spaces), ' ');
        }
        char utf8[5] = {};
        ImTextCharToUtf8(utf8, glyph.Codepoint);
        texts.back().text += utf8;
        penAfter = pen + glyph.AdvanceX;
        i += 3;
    }
    ImGui::SetCurrentContext(previous);
    return texts;
}
