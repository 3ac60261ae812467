// Cost of one physics step with 50 dynamic bodies (balls and boxes) inside a
// closed box of four static walls the size of the screen. Measures
// Physics2D's whole fixed step: placing moved bodies, the world step,
// writing transforms back and delivering contacts.
//   - Bouncing: no gravity, full bounce, no friction: the bodies never rest
//     and keep hitting the walls and each other (the ball game).
//   - Falling: under gravity the bodies drop, pile up and settle; the scene
//     is rebuilt every 150 steps (3 s) so the pile is always forming.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int Bodies = 50;

// Counts contacts so that delivery to components is part of the work.
class ContactCounter final : public ComponentOf<ContactCounter> {
public:
    void OnCollisionEnter2D(Collision2D&) override { ++count; }
    static inline long count = 0;
};

void Wall(Vector3 at, Vector2 size) {
    GameObject& g = GameObject::Create("Wall");
    g.transform().SetPosition(at);
    g.AddComponent<BoxCollider2D>().SetSize(size);
}

// A fresh engine with the walls and the bodies.
Physics2D& BuildScene(bool gravity) {
    Engine::Boot();
    Physics2D& physics = Physics2D::Instance();
    Wall({0, -7.7f, 0}, {26.6f, 1});
    Wall({0, 7.7f, 0}, {26.6f, 1});
    Wall({-13.3f, 0, 0}, {1, 15.4f});
    Wall({13.3f, 0, 0}, {1, 15.4f});
    for (int i = 0; i < Bodies; ++i) {
        GameObject& g = GameObject::Create("Body");
        g.transform().SetPosition({-10.0f + 2.2f * static_cast<float>(i % 10),
                                   -4.0f + 1.8f * static_cast<float>(i / 10), 0});
        Collider2D* c;
        if (i % 2)
            c = &g.AddComponent<CircleCollider2D>();
        else
            c = &g.AddComponent<BoxCollider2D>();
        auto& rb = g.AddComponent<Rigidbody2D>();
        rb.SetVelocity(
            {static_cast<float>((i * 7) % 13 - 6) * 2, static_cast<float>((i * 5) % 11 - 5) * 2});
        if (!gravity) {
            rb.SetGravityScale(0);
            rb.SetAngularDrag(0);
            c->SetBounciness(1);
            c->SetFriction(0);
        }
        g.AddComponent<ContactCounter>();
    }
    return physics;
}

void BM_PhysicsStepBouncing(benchmark::State& state) {
    Physics2D& physics = BuildScene(false);
    const float dt = Time::fixedDeltaTime();
    for (int i = 0; i < 50; ++i) physics.FixedStep(dt);
    long before = ContactCounter::count;
    for (auto _ : state) physics.FixedStep(dt);
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(ContactCounter::count - before) /
                           static_cast<double>(state.iterations()));
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStepBouncing)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepFalling(benchmark::State& state) {
    Physics2D* physics = &BuildScene(true);
    const float dt = Time::fixedDeltaTime();
    int steps = 0;
    for (auto _ : state) {
        if (++steps == 150) {
            state.PauseTiming();
            Engine::Shutdown();
            physics = &BuildScene(true);
            steps = 0;
            state.ResumeTiming();
        }
        physics->FixedStep(dt);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStepFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
