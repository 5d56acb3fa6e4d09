#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// Times a baseline and the thing measured in alternating batches within one benchmark, so that
// both see the same machine state, and reports both per call and their ratio against the goal.
template <typename Baseline, typename Measured>
void compare(benchmark::State& state, int batch, double goal, Baseline&& baseline,
             Measured&& measured) {
    using Clock = std::chrono::steady_clock;
    Clock::duration baselineTime{};
    Clock::duration measuredTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) baseline();
        const auto middle = Clock::now();
        for (int i = 0; i < batch; ++i) measured();
        measuredTime += Clock::now() - middle;
        baselineTime += middle - start;
    }
    const double calls = static_cast<double>(state.iterations()) * batch;
    const double baselineNs =
        std::chrono::duration<double, std::nano>(baselineTime).count() / calls;
    const double measuredNs =
        std::chrono::duration<double, std::nano>(measuredTime).count() / calls;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["halvane_ns"] = measuredNs;
    state.counters["ratio"] = measuredNs / baselineNs;
    state.counters["goal"] = goal;
}

}  // namespace bench
