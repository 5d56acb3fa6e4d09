// Heap blocks taken per event and per page frame once warmed up, split between the module's own
// code and the host's.
#include "frame_rig.h"
#include "heap_counter.h"
#include "hosted.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int WarmUp = 100;

void report(benchmark::State& state, const bench::HeapCounts& counts) {
    const auto calls = static_cast<double>(state.iterations());
    state.counters["module_blocks_per_call"] = static_cast<double>(counts.module) / calls;
    state.counters["host_blocks_per_call"] = static_cast<double>(counts.host) / calls;
}

// Each event acting (mode 2, every switch on, online, the game's window open) or not (switches
// off).
void AllocationsPerEvent(benchmark::State& state) {
    const bool acting = state.range(0) != 0;
    bench::Hosted hosted(2, acting, acting, acting);
    auto& game = hosted.host.game();
    auto fireAll = [&] {
        game.fire(GameFacts::KickoffCountdownBegins);
        game.fire(GameFacts::OnlineJoinStarts);
        game.fire(GameFacts::TeamBeginsPlay);
    };
    for (int i = 0; i < WarmUp; ++i) fireAll();
    bench::startCounting(bench::moduleFile());
    for (auto _ : state) fireAll();
    bench::HeapCounts counts = bench::stopCounting();
    counts.module /= 3;
    counts.host /= 3;
    report(state, counts);
}
BENCHMARK(AllocationsPerEvent)->ArgName("acting")->Arg(0)->Arg(1)->Iterations(2000);

void AllocationsPerPageFrame(benchmark::State& state) {
    bench::Hosted hosted(1, true, false, true);
    bench::FrameRig rig;
    auto& page = *hosted.host.settingsWindow();
    page.setGuiContext(reinterpret_cast<std::uintptr_t>(rig.context()));
    const std::function<void()> drawPage = [&] { page.drawSettingsPage(); };
    for (int i = 0; i < WarmUp; ++i) rig.frame(drawPage);
    bench::startCounting(bench::moduleFile());
    for (auto _ : state) rig.frame(drawPage);
    report(state, bench::stopCounting());
}
BENCHMARK(AllocationsPerPageFrame)->Iterations(2000);

}  // namespace
