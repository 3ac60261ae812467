// One frame of charge the robot once its tiles are pressable: the robot's
// idle state, the tutorial hand carrying its tile to the charging pad, the
// tiles' world-space canvases laid out, nothing drawn (headless).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "GameBench.h"
#include "minigames/robot/ChargeRobotLoader.h"
#include "minigames/robot/ChargeTheRobotScript.h"
#include "minigames/shared/VariantLoader.h"

namespace {

void BM_ChargeTheRobotFrame(benchmark::State& state) {
    game_bench::GameBench bench("M", "UpperObjectGame_0");
    if (!bench.ready()) {
        state.SkipWithError("the game never appeared");
        return;
    }
    // The object slot picks among several games: keep the robot's.
    engine::GameObject* slot = GameScreenHandler::Instance()->currentGamePrefab();
    if (auto* loader = slot->GetComponent<minigames::VariantLoader>())
        std::erase_if(loader->variants, [](const minigames::GameBuilder& build) {
            engine::GameObject* v = build ? build().RunToEnd() : nullptr;
            return !v || !v->GetComponent<robot::ChargeRobotLoader>();
        });
    robot::ChargeTheRobotScript* game = nullptr;
    const bool ready = bench.harness().RunUntil(
        [&] {
            game = slot->GetComponentInChildren<robot::ChargeTheRobotScript>();
            return game && game->tilesReady();
        },
        10.0f);
    if (!ready) {
        state.SkipWithError("the robot game never got ready");
        return;
    }
    for (auto _ : state) bench.harness().Step();
}
BENCHMARK(BM_ChargeTheRobotFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
