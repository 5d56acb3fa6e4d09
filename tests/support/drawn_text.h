#pragma once

#include <imgui.h>

#include <string>
#include <vector>

// A run of text a Dear ImGui window drew, read back from its draw list: glyphs side by side on
// one line, in one colour.
struct DrawnText {
    std::string text;
    float left = 0.0f;  // where the first glyph's pen stood
    float top = 0.0f;   // the top of the line of text, as the font places it
    ImU32 colour = 0;
};

// What the window named `windowName` drew inside its content area (not in its title bar) in the
// last frame of `context`, in drawing order. A gap wider than two spaces, another line or another
// colour starts a new run.
std::vector<DrawnText> drawnTexts(ImGuiContext* context, const char* windowName);
