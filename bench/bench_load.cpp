// Opening the module, createFn and onLoad, as one absolute figure (unloading is not timed).
#include "hosted.h"

#include <benchmark/benchmark.h>

namespace {

void LoadModule(benchmark::State& state) {
    pluginsdk::PluginHost host;
    const std::string path = bench::modulePath();
    for (auto _ : state) {
        host.load(path);
        state.PauseTiming();
        host.unload();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadModule)->Unit(benchmark::kMicrosecond);

}  // namespace
