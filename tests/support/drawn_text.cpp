/*
 * Turns the glyphs a window drew back into runs of text, with the given context current only for
 * the length of the call.
 */
#include "support/drawn_text.h"

#include <cmath>

#include "pluginsdk/host/gui_internals.h"

std::vector<DrawnText> drawnTexts(ImGuiContext* context, const char* windowName) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    std::vector<DrawnText> texts;
    const float space = pluginsdk::gui::defaultFont().FindGlyph(' ')->AdvanceX;
    float penAfter = 0.0f;
    for (const pluginsdk::gui::DrawnGlyph& glyph : pluginsdk::gui::drawnGlyphs(windowName)) {
        if (!glyph.inContent) continue;
        const float gap = glyph.pen - penAfter;
        // With a space 4 wide, a gap of 8 adds two spaces and a gap of 9 starts a new run. A
        // negative gap means the pen went back.
        if (texts.empty() || texts.back().colour != glyph.colour ||
            std::fabs(texts.back().top - glyph.top) > 0.5f || gap > 2.0f * space || gap < 0.0f) {
            texts.push_back({"", glyph.pen, glyph.top, glyph.colour});
        } else if (long spaces = std::lround(gap / space); spaces > 0) {
            texts.back().text.append(static_cast<std::size_t>(spaces), ' ');
        }
        texts.back().text += pluginsdk::gui::utf8(glyph.codepoint);
        penAfter = glyph.pen + glyph.advance;
    }
    ImGui::SetCurrentContext(previous);
    return texts;
}
