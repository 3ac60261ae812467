// Cost of finding the object under a press (EventSystem::RaycastScreen) on a
// screen of 12 draggable pieces, each a hollow "V" outline, as a drag game
// shows them: with pointer areas (each press weighs every piece's hull) and
// without, at a press on a piece's ink, in a piece's hollow and on empty
// screen. A press, a move while held and a hover each make one such query.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"

namespace {

using namespace engine;

constexpr int Pieces = 12;

// The engine with a camera (ortho 7.2 on the 1280 x 720 headless screen)
// and the pieces in a 4 x 3 grid.
void BuildScene(bool areas) {
    Engine::Boot();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(7.2f);
    cam.AddComponent<Physics2DRaycaster>();
    for (int i = 0; i < Pieces; ++i) {
        GameObject& g = GameObject::Create("Piece");
        g.transform().SetPosition({-9.0f + 6.0f * static_cast<float>(i % 4),
                                   -4.0f + 4.0f * static_cast<float>(i / 4), 0});
        auto& c = g.AddComponent<PolygonCollider2D>();
        c.SetPaths(
            {{{0, -1.5f}, {1.5f, 1.5f}, {1.0f, 1.5f}, {0, -1.0f}, {-1.0f, 1.5f}, {-1.5f, 1.5f}}});
        if (areas) c.SetPointerArea(true, 0.96f);
    }
}

// Screen pixels of a world point (50 pixels per unit, origin in the middle).
Vector2 Pixels(Vector2 world) {
    return {640 + world.x * 50, 360 + world.y * 50};
}

void BM_RaycastScreen(benchmark::State& state) {
    const bool areas = state.range(0) != 0;
    BuildScene(areas);
    // range(1): 0 on the ink of the first piece, 1 in its hollow, 2 on empty screen.
    const Vector2 at[] = {Pixels({-9.0f - 1.2f, -4.0f + 1.2f}), Pixels({-9.0f, -4.0f + 1.0f}),
                          Pixels({-6.0f, -2.0f})};
    const Vector2 p = at[state.range(1)];
    int found = 0;
    for (auto _ : state) found += EventSystem::RaycastScreen(p) != nullptr;
    state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::Shutdown();
}
BENCHMARK(BM_RaycastScreen)
    ->ArgNames({"areas", "press"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
