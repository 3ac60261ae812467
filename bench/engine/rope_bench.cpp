// Cost of one physics step of the rope game's set-up: a rope of 12 hinged
// segments hanging from the world with a letter held at its end by a
// breakable hinge, the rope and letter on layers that ignore each other's
// kind, above a static floor. Measures Physics2D's whole fixed step (placing
// moved bodies, the world step, writing transforms back, joint break checks,
// contact delivery).
//   - Swinging: the letter is pushed sideways every 2 s and swings on the
//     rope (a rope at rest sleeps and costs next to nothing).
//   - Dragged: every step code moves the letter a little along a circle, as a
//     finger dragging it would (the pull the hinge feels is counted each step).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/RopeBuilder.h"

namespace {

using namespace engine;

constexpr int RopeLayer = 8, LetterLayer = 9;

struct Scene {
    Physics2D* physics;
    Rigidbody2D* letter;
};

Scene Build() {
    Engine::Boot();
    Physics2D& physics = Physics2D::Instance();
    Physics2D::IgnoreLayerCollision(RopeLayer, RopeLayer);
    Physics2D::IgnoreLayerCollision(RopeLayer, LetterLayer);
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -6, 0});
    floor.AddComponent<BoxCollider2D>().SetSize({26, 1});

    GameObject& letter = GameObject::Create("Letter");
    letter.SetLayer(LetterLayer);
    letter.AddComponent<BoxCollider2D>().SetSize({1.2f, 1.4f});
    auto& body = letter.AddComponent<Rigidbody2D>();
    RopeSettings s;
    s.anchor = {0, 6};
    s.segmentCount = 12;
    s.segmentLength = 0.35f;
    s.layer = RopeLayer;
    s.load = &body;
    s.loadAnchor = {0, 0.7f};
    s.breakForce = 1e6f;  // never breaks while measured
    RopeBuilder::Build(s);
    return {&physics, &body};
}

void BM_RopeStepSwinging(benchmark::State& state) {
    Scene scene = Build();
    const float dt = Time::fixedDeltaTime();
    scene.physics->FixedStep(dt);
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 100 == 0) scene.letter->SetVelocity({steps % 200 ? 6.0f : -6.0f, 0});
        scene.physics->FixedStep(dt);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_RopeStepSwinging)->Unit(benchmark::kMicrosecond);

void BM_RopeStepDragged(benchmark::State& state) {
    Scene scene = Build();
    const float dt = Time::fixedDeltaTime();
    scene.physics->FixedStep(dt);
    Transform& t = scene.letter->transform();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.02f;
        t.SetPosition({std::sin(angle) * 2, -0.2f + std::cos(angle) * 0.5f, 0});
        scene.physics->FixedStep(dt);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_RopeStepDragged)->Unit(benchmark::kMicrosecond);

}  // namespace
