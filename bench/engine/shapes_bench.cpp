// Cost of turning a 512 x 512 picture into shapes, as letters, jigsaw and
// tangram pieces and colouring stamps do when they load:
//   - Trace: the outlines of the opaque pixels (with holes), simplified;
//   - Triangulate: those outlines into a mesh (holes bridged, ear clipping);
//   - TraceAndTriangulate: both, the outline mesh of a sprite;
//   - ColliderFromSprite: a PolygonCollider2D filled from the sprite (tracing,
//     triangulation, the merge into convex pieces of at most 8 vertices and
//     the physics fixtures).
// Pictures: the letter "B" (two holes) and a dinosaur emoji (a long, bumpy
// outline), each drawn centred in a 512 x 512 texture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Triangulation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteOutline.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

constexpr int Size = 512;

// The picture drawn centred into a Size x Size sprite.
std::shared_ptr<Sprite> Picture(int which) {
    std::shared_ptr<Sprite> src =
        which == 0 ? Sprite::FromText("B", 560) : Sprite::FromEmoji("🦕", 500);
    auto canvas = Texture2D::Create(Size, Size);
    if (!src) return Sprite::Create(canvas);
    const auto* tex = dynamic_cast<const Texture2D*>(src->texture().get());
    Rect r = src->rect();
    int w = std::min(Size, static_cast<int>(r.width)),
        h = std::min(Size, static_cast<int>(r.height));
    int ox = (Size - w) / 2, oy = (Size - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            canvas->SetPixel32(
                ox + x, oy + y,
                tex->GetPixel32(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y));
    return Sprite::Create(canvas);
}

const char* Name(int which) {
    return which == 0 ? "letter B" : "dinosaur";
}

void Describe(benchmark::State& state, const Sprite& sprite) {
    auto loops = SpriteOutline::Trace(sprite);
    size_t points = 0;
    for (const auto& l : loops) points += l.size();
    state.counters["outlines"] = static_cast<double>(loops.size());
    state.counters["points"] = static_cast<double>(points);
    state.counters["triangles"] =
        static_cast<double>(Triangulation::Triangulate(loops).triangles.size() / 3);
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}

void BM_TraceOutline512(benchmark::State& state) {
    Engine::Boot();
    auto sprite = Picture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SpriteOutline::Trace(*sprite));
    Describe(state, *sprite);
    Engine::Shutdown();
}
BENCHMARK(BM_TraceOutline512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TriangulateOutline512(benchmark::State& state) {
    Engine::Boot();
    auto sprite = Picture(static_cast<int>(state.range(0)));
    auto loops = SpriteOutline::Trace(*sprite);
    for (auto _ : state) benchmark::DoNotOptimize(Triangulation::Triangulate(loops));
    Describe(state, *sprite);
    Engine::Shutdown();
}
BENCHMARK(BM_TriangulateOutline512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TraceAndTriangulate512(benchmark::State& state) {
    Engine::Boot();
    auto sprite = Picture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SpriteOutline::Mesh(*sprite));
    Describe(state, *sprite);
    Engine::Shutdown();
}
BENCHMARK(BM_TraceAndTriangulate512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ColliderFromSprite512(benchmark::State& state) {
    Engine::Boot();
    auto sprite = Picture(static_cast<int>(state.range(0)));
    GameObject& g = GameObject::Create("Piece");
    auto& poly = g.AddComponent<PolygonCollider2D>();
    Physics2D& physics = Physics2D::Instance();
    for (auto _ : state) {
        poly.SetPathsFromSprite(*sprite);
        // The world steps between rebuilds, as in a game (not timed).
        state.PauseTiming();
        physics.FixedStep(0.02f);
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(poly.convexPieces().size());
    state.SetLabel(Name(static_cast<int>(state.range(0))));
    Engine::Shutdown();
}
BENCHMARK(BM_ColliderFromSprite512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
