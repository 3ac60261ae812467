// One frame of pop the balls with its ten balls flying and bouncing inside
// the screen walls: the whole engine frame (components, routines, tweens,
// the tutorial hand following its ball, the physics steps due and the
// balls' speed keepers), nothing drawn (headless).
#include <benchmark/benchmark.h>

#include "GameBench.h"
#include "minigames/balls/PopTheballs_GameManager.h"
#include "minigames/balls/PopTheballs_Nozzle.h"

namespace {

void BM_PopTheBallsFrame(benchmark::State& state) {
    game_bench::GameBench bench("m", "LowerTappingGame_1");
    if (!bench.ready()) {
        state.SkipWithError("the game never appeared");
        return;
    }
    balls::PopTheballs_Nozzle* nozzle = nullptr;
    const bool flying = bench.harness().RunUntil(
        [&] {
            GameScreenHandler* h = GameScreenHandler::Instance();
            engine::GameObject* game = h ? h->currentGamePrefab() : nullptr;
            nozzle = game ? game->GetComponentInChildren<balls::PopTheballs_Nozzle>() : nullptr;
            return nozzle && nozzle->instructionShown();
        },
        10.0f);
    if (!flying || nozzle->_allBalls.size() != 10) {
        state.SkipWithError("the ten balls never flew");
        return;
    }
    bench.harness().RunFor(2.0f);  // the launch speed has settled
    for (auto _ : state) bench.harness().Step();
    state.counters["balls"] = static_cast<double>(nozzle->_allBalls.size());
}
BENCHMARK(BM_PopTheBallsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
