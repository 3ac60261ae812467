// Benchmarks of the engine core: tweens, Instantiate, and a frame of
// updates and routines. Run: build/engine_bench --benchmark_filter=Core
#include <benchmark/benchmark.h>

#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {

// A light component, so that the engine's own work per component makes up most of the cost. Its
// routine never ends and therefore stays active through the whole measurement.
class Spinner final : public ComponentOf<Spinner> {
public:
    float angle = 0;
    Ref<GameObject> buddy;
    void Update() override { angle += 0.01f; }
    Routine Loop() {
        for (;;) co_await NextFrame();
    }
};

// Gives each benchmark its own engine and shuts it down on leaving the scope. Declare it first, so
// that it is destroyed after the other locals.
struct EngineScope {
    EngineScope() {
        Debug::SetEchoToStderr(false);
        Engine::Boot();
    }
    ~EngineScope() { Engine::Shutdown(); }
};

void BM_CoreTweens10k(benchmark::State& state) {
    EngineScope scope;
    std::vector<Transform*> objs;
    for (int i = 0; i < 10000; ++i) {
        auto& go = GameObject::Create("t");
        objs.push_back(&go.transform());
        // At 1e6 seconds a leg and with endless loops, no tween finishes while being timed, so the
        // load stays at 10,000.
        Tweens::Move(go.transform(), {10, 5, 0}, 1e6f).SetLoops(-1, LoopType::Yoyo);
    }
    // One tick before the timing keeps first-frame work out of the figures.
    Engine::Tick(1.0f / 60);
    for (auto _ : state) TweenManager::Update(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(TweenManager::ActiveCount());
}
BENCHMARK(BM_CoreTweens10k)->Unit(benchmark::kMillisecond);

void BM_CoreInstantiate200x3(benchmark::State& state) {
    EngineScope scope;
    auto& root = GameObject::CreateTemplate("root");
    Transform* parent = &root.transform();
    for (int i = 0; i < 199; ++i) {
        // Builds chains of ten: n0 hangs from the root, n1 from n0, up to n9, then n10 from the
        // root again. With the root that makes 200 objects.
        auto& go =
            GameObject::Create("n" + std::to_string(i), i % 10 == 0 ? &root.transform() : parent);
        parent = &go.transform();
        if (i % 10 == 9) parent = &root.transform();
    }
    std::vector<GameObject*> all{&root};
    for (auto* s : root.GetComponentsInChildren<Spinner>(true)) (void)s;
    // Visits the tree depth first and puts three components on each object, 600 in all, each
    // pointing back at the root.
    std::function<void(Transform&)> addAll = [&](Transform& t) {
        for (int c = 0; c < 3; ++c) {
            auto& sp = t.gameObject().AddComponent<Spinner>();
            sp.buddy = Ref<GameObject>(root);
        }
        for (Transform* ch : t.children()) addAll(*ch);
    };
    addAll(root.transform());
    for (auto _ : state) {
        GameObject& clone = Instantiate(root);
        state.PauseTiming();
        // Removing the clone with the clock stopped leaves only Instantiate in the figure and
        // keeps clones from piling up between iterations.
        DestroyImmediate(&clone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CoreInstantiate200x3)->Unit(benchmark::kMillisecond);

void BM_CoreFrame2000Updates200Routines(benchmark::State& state) {
    EngineScope scope;
    for (int i = 0; i < 2000; ++i) {
        auto& s = GameObject::Create("u").AddComponent<Spinner>();
        // Only the first 200 objects also run a routine; all 2,000 have an Update.
        if (i < 200) s.StartRoutine(s.Loop());
    }
    Engine::Tick(1.0f / 60);
    for (auto _ : state) Engine::Tick(1.0f / 60);
}
BENCHMARK(BM_CoreFrame2000Updates200Routines)->Unit(benchmark::kMillisecond);

}  // namespace
