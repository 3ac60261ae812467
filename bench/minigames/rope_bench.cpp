// Frames of rope letters: five ropes of hinged segments hanging with their
// letters (logic and physics, nothing drawn), at rest and while the finger
// swings a letter pulled off its rope (the rope it left still swinging).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "GameBench.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/Camera.h"
#include "minigames/rope/RopeABC_Alphabet.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/rope/RopeABC_Loader.h"
#include "minigames/sorting/SortingGameLoader.h"

namespace {

// The rope game on the sorting slot with every letter hung; null when it never got there.
rope::RopeABC_GameManager* OpenRopeGame(game_bench::GameBench& bench) {
    if (!bench.ready()) return nullptr;
    engine::GameObject* slot = GameScreenHandler::Instance()->currentGamePrefab();
    // The other games are erased before the first Step below, so the loader can only pick the rope
    // game.
    if (auto* loader = slot->GetComponent<SortingGameLoader>())
        std::erase_if(loader->gamePrefabs, [](const minigames::GameBuilder& build) {
            engine::GameObject* v = build ? build().RunToEnd() : nullptr;
            return !v || !v->GetComponent<rope::RopeABC_Loader>();
        });
    rope::RopeABC_GameManager* game = nullptr;
    // The game is looked up again on every test because it appears only after some frames. A
    // letter counts as hung once its rope carries at least two hinge joints; one missing letter,
    // component or rope keeps the wait going, for up to 5 simulated seconds.
    const bool hung = bench.harness().RunUntil(
        [&] {
            game = slot->GetComponentInChildren<rope::RopeABC_GameManager>();
            if (!game) return false;
            for (const auto& l : game->ropeText) {
                auto* a = l ? l->GetComponent<rope::RopeABC_Alphabet>() : nullptr;
                if (!a || !a->rope || a->rope->GetComponents<engine::HingeJoint2D>().size() < 2)
                    return false;
            }
            return true;
        },
        5.0f);
    // After a timeout game may point at a half-built game, so the caller gets null instead.
    return hung ? game : nullptr;
}

engine::Vector2 Screen(engine::Vector3 world) {
    return engine::Camera::main()->WorldToScreenPoint(world).XY();
}

void BM_RopeLettersFrame(benchmark::State& state) {
    game_bench::GameBench bench("m", "SortingGame_0");
    if (!OpenRopeGame(bench)) {
        state.SkipWithError("the rope game never got its letters hung");
        return;
    }
    for (auto _ : state) bench.harness().Step();
}
BENCHMARK(BM_RopeLettersFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_RopeLettersFrameWhileDragging(benchmark::State& state) {
    game_bench::GameBench bench("m", "SortingGame_0");
    rope::RopeABC_GameManager* game = OpenRopeGame(bench);
    if (!game) {
        state.SkipWithError("the rope game never got its letters hung");
        return;
    }
    engine::GameObject& letter = *game->ropeText.front();
    // Taken before the press, as both the circle and the final distance are measured from the
    // hanging position.
    const engine::Vector3 start = letter.transform().position();
    engine::Input::SimulatePress(Screen(start));
    for (int i = 0; i < 12; ++i) bench.harness().Step();  // past the drag delay
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        // The circle's centre lies 2 units below the start, so the finger moves between the
        // letter's hanging height and 4 units below it, never above.
        engine::Input::SimulateMove(
            Screen(start + engine::Vector3{2 * std::cos(angle), -2 + 2 * std::sin(angle), 0}));
        bench.harness().Step();
    }
    const float moved = (letter.transform().position() - start).Magnitude();
    state.counters["moved"] = moved;
    // Guards against timing a letter that was never picked up: the frame cost would look valid but
    // describe ropes at rest.
    if (moved < 0.5f) state.SkipWithError("the letter did not follow the finger");
    engine::Input::SimulateReleaseAll();
}
// Nine repetitions let the library report mean, median and deviation across runs, which shows how
// noisy the figure is.
BENCHMARK(BM_RopeLettersFrameWhileDragging)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
