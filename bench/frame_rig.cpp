#include "frame_rig.h"

#include <imgui.h>

namespace bench {

FrameRig::FrameRig() : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640.0f, 360.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

FrameRig::~FrameRig() {
    ImGui::DestroyContext(context_);
}

void FrameRig::frame(const std::function<void()>& draw) {
    ImGui::SetCurrentContext(context_);
    ImGui::NewFrame();
    ImGui::Begin("Plugins");
    draw();
    ImGui::End();
    ImGui::Render();
}

void PlainPage::draw() {
    const char* radios[] = {"Plugin disabled", "Activate sound", "Set Window-Focus"};
    const char* boxes[] = {"on kickoff countdown", "on joining countdown", "on game start"};
    const char* tooltips[] = {"Set focus/activate sound when a kickoff starts",
                              "Set focus/activate sound when you join a game",
                              "Set focus/activate sound when a game starts"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) ImGui::SameLine();
        if (ImGui::RadioButton(radios[i], mode == i)) mode = i;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Note");
    ImGui::NewLine();
    ImGui::Text("Focus/activate sound:");
    for (int i = 0; i < 3; ++i) {
        ImGui::Checkbox(boxes[i], &switches[i]);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltips[i]);
    }
    ImGui::NewLine();
    ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.4f, 0.5f), "Made by Dorvick");
}

}  // namespace bench
