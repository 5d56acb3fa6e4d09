#pragma once

#include <functional>

struct ImGuiContext;

namespace bench {

// A bare Dear ImGui context of the host's, with one open window per frame and nothing else: no
// input, no text log, no rendering beyond ImGui::Render, so that a frame costs little besides what
// the drawing inside it costs.
class FrameRig {
public:
    FrameRig();
    ~FrameRig();
    FrameRig(const FrameRig&) = delete;
    FrameRig& operator=(const FrameRig&) = delete;

    ImGuiContext* context() const { return context_; }
    void frame(const std::function<void()>& draw);

private:
    ImGuiContext* context_;
};

// The settings page's widgets, drawn from plain variables in this program: no variable lookups,
// no host calls. The baseline a page frame is measured against.
struct PlainPage {
    int mode = 2;
    bool switches[3] = {true, false, true};
    void draw();
};

}  // namespace bench
