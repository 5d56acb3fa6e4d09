/*
 * Wraps a drawing callback in one complete ImGui frame, and draws the settings page's widgets
 * straight from plain members. The rig owns its context until destruction.
 */
#include "frame_rig.h"

#include <imgui.h>

#include <cstddef>

#include "expected_page.h"
#include "pluginsdk/host/settings_host.h"

namespace bench {

FrameRig::FrameRig() : context_(pluginsdk::createHostGuiContext()) {}

FrameRig::~FrameRig() {
    ImGui::DestroyContext(context_);
}

void FrameRig::frame(const std::function<void()>& draw) {
    // ImGui keeps the current context in a global, so each frame selects this rig's own before any
    // other call.
    ImGui::SetCurrentContext(context_);
    ImGui::NewFrame();
    ImGui::Begin(expected_page::PageName);
    draw();
    ImGui::End();
    ImGui::Render();
}

void PlainPage::draw() {
    const auto& radios = expected_page::RadioLabels;
    const auto& boxes = expected_page::Switches;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (ImGui::RadioButton(radios[i], mode == static_cast<int>(i))) mode = static_cast<int>(i);
    }
    // Hover is asked of the last item drawn, so only the last radio button shows this note.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", expected_page::FocusNote);
    ImGui::NewLine();
    ImGui::Text("%s", expected_page::SwitchesHeading);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The switches array has three elements, so Switches may list at most three.
        ImGui::Checkbox(boxes[i].label, &switches[i]);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", boxes[i].tooltip);
    }
    ImGui::NewLine();
    const expected_page::Colour credit = expected_page::CreditColour;
    ImGui::TextColored(ImVec4(credit.red, credit.green, credit.blue, credit.alpha), "%s",
                       expected_page::Credit);
}

}  // namespace bench
