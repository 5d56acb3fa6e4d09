// One frame of the settings page, against the same widgets drawn from plain variables.
#include "compare.h"
#include "frame_rig.h"
#include "hosted.h"

namespace {

void SettingsPageFrame(benchmark::State& state) {
    bench::Hosted hosted(2, true, false, true);
    bench::FrameRig rig;
    bench::PlainPage plain;
    auto& page = *hosted.host.settingsWindow();
    page.setGuiContext(reinterpret_cast<std::uintptr_t>(rig.context()));
    const std::function<void()> drawPlain = [&] { plain.draw(); };
    const std::function<void()> drawPage = [&] { page.drawSettingsPage(); };
    bench::compare(
        state, 16, 1.25, [&] { rig.frame(drawPlain); }, [&] { rig.frame(drawPage); });
}
BENCHMARK(SettingsPageFrame);

}  // namespace
