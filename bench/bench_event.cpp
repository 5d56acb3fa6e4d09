// An event whose switch is off, against an empty callable hooked and fired the same way.
#include "compare.h"
#include "hosted.h"

namespace {

void EventWithSwitchOff(benchmark::State& state) {
    bench::Hosted hosted(2, false, false, false);
    auto baselineGame = pluginsdk::GameSession::create();
    baselineGame->makeGameWrapper()->HookEventPost(GameFacts::KickoffCountdownBegins,
                                                   [](std::string) {});
    auto& game = hosted.host.game();
    bench::compare(
        state, 256, 1.2, [&] { baselineGame->fire(GameFacts::KickoffCountdownBegins); },
        [&] { game.fire(GameFacts::KickoffCountdownBegins); });
}
BENCHMARK(EventWithSwitchOff);

}  // namespace
