// One frame of the boat picture game once its pictures are draggable: the
// boat at rest, the tutorial hand carrying its copy to the boat, the
// mascot's idle state, nothing drawn (headless).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "GameBench.h"
#include "common/DragDropHandler.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/boat/BoatGame_Loader.h"
#include "minigames/shared/VariantLoader.h"

namespace {

void BM_BoatGameFrame(benchmark::State& state) {
    game_bench::GameBench bench("M", "UpperObjectGame_0");
    if (!bench.ready()) {
        state.SkipWithError("the game never appeared");
        return;
    }
    // The object slot picks among several games: keep the boat's.
    engine::GameObject* slot = GameScreenHandler::Instance()->currentGamePrefab();
    if (auto* loader = slot->GetComponent<minigames::VariantLoader>())
        std::erase_if(loader->variants, [](const minigames::GameBuilder& build) {
            engine::GameObject* v = build ? build().RunToEnd() : nullptr;
            return !v || !v->GetComponent<boat::BoatGame_Loader>();
        });
    boat::BoatGame_GameManager* game = nullptr;
    const bool ready = bench.harness().RunUntil(
        [&] {
            game = slot->GetComponentInChildren<boat::BoatGame_GameManager>();
            return game && game->picturesShown() &&
                   slot->GetComponentsInChildren<DragDropHandler>().size() >= 4;
        },
        10.0f);
    if (!ready) {
        state.SkipWithError("the boat game never got ready");
        return;
    }
    for (auto _ : state) bench.harness().Step();
}
BENCHMARK(BM_BoatGameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
