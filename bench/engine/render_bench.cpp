// Benchmarks of rendering, headless at 1280 x 720 (every frame drawn): a full
// frame of 1,000 sprites and 200 interface labels with each renderer
// (argument 0: OpenGL, 1: software; CPU time of the whole process), and a
// one-letter label changing its text all the way to pixels (cached and
// uncached).
// Run: SDL_VIDEODRIVER=offscreen build/engine_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TestHooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Holds a booted engine for the length of one benchmark. Shutdown sits in the destructor, so the
// early returns after SkipWithError also end with the engine shut down. The canvas pointer and the
// labels from Label are meant for use only while the scope lives.
struct RenderScope {
    explicit RenderScope(RendererKind kind = RendererKind::OpenGL) {
        Debug::SetEchoToStderr(false);
        Engine::Boot();
        Screen::Reset();
        RendererOptions ro;
        // The renderer kind has to be in the options before the Renderer is constructed from them
        // below.
        ro.window.renderer = kind;
        // Every tick is drawn: these measure drawing, not the skipping of it.
        ro.drawEveryFrame = true;
        Engine::AddModule(std::make_unique<Renderer>(ro));
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().SetOrthographicSize(7.2f);
        auto& canvasGo = GameObject::Create("Canvas");
        canvas = &canvasGo.AddComponent<ui::Canvas>();
        auto& scaler = canvasGo.AddComponent<ui::CanvasScaler>();
        scaler.SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
        // The reference equals the 1280 x 720 screen, so the scaler has nothing to enlarge or
        // shrink and label sizes stay as given.
        scaler.SetReferenceResolution({1280, 720});
    }
    ~RenderScope() { Engine::Shutdown(); }
    // Creates a label under the canvas and returns its Text, so that a caller can change the
    // letter later. The box is 120 x 60 whatever the font size.
    ui::Text& Label(const std::string& text, Vector2 at, int size) {
        auto& go = GameObject::Create("Label", &canvas->transform());
        auto& rt = go.AddComponent<ui::RectTransform>();
        rt.SetSizeDelta({120, 60});
        rt.SetAnchoredPosition(at);
        ui::Text& t = go.AddComponent<ui::Text>(text);
        t.SetFontSize(size);
        t.SetAlignment(TextAnchor::MiddleCenter);
        return t;
    }
    ui::Canvas* canvas = nullptr;
};

void BM_RenderFrame1000Sprites200Labels(benchmark::State& state) {
    RenderScope scope(state.range(0) == 1 ? RendererKind::Software : RendererKind::OpenGL);
    if (!Renderer::instance()->ok()) {
        state.SkipWithError("no headless graphics device");
        return;
    }
    // The fixed seed gives each repetition and both renderers the same layout, so their times can
    // be compared.
    Random::InitState(7);
    // Pictures the games use: emoji, letters and shapes.
    std::vector<std::shared_ptr<Sprite>> pictures;
    // An emoji or letter that yields no sprite is left out, so the list holds at most 8 + 8 + 2 =
    // 18 pictures.
    for (const char* e :
         {"\xF0\x9F\xA6\x96", "\xF0\x9F\x8D\x8E", "\xF0\x9F\x9A\x97", "\xF0\x9F\x90\xB8",
          "\xF0\x9F\x8C\x9F", "\xF0\x9F\x8E\x88", "\xF0\x9F\xA5\x9A", "\xE2\x9B\xB5"})
        if (auto s = Sprite::FromEmoji(e, 128)) pictures.push_back(s);
    for (char c = 'A'; c <= 'H'; ++c)
        if (auto s = Sprite::FromText(std::string(1, c), 120, {0.2f, 0.4f, 0.9f, 1}))
            pictures.push_back(s);
    // These two are added without a check, so the list is never empty and the modulo by its size
    // below cannot divide by zero.
    pictures.push_back(Sprite::Circle(96));
    pictures.push_back(Sprite::RoundedRect(200, 120, 24));
    for (int i = 0; i < 1000; ++i) {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(
            {Random::Range(-12.0f, 12.0f), Random::Range(-7.0f, 7.0f), Random::Range(-1.0f, 1.0f)});
        go.transform().SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        auto& r =
            go.AddComponent<SpriteRenderer>(pictures[static_cast<size_t>(i) % pictures.size()]);
        // Orders run from 0 to 6 and mix the pictures: with 18 pictures, order 0 gets sprites 0,
        // 7, 14 and 21, which show pictures 0, 7, 14 and 3.
        r.SetSortingOrder(i % 7);
    }
    // Texts pair a letter with a digit, so label 27 reads "B7". The pairs repeat after 130 labels,
    // which leaves 130 different texts among the 200.
    for (int i = 0; i < 200; ++i)
        scope.Label(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i % 10),
                    {Random::Range(-600.0f, 600.0f), Random::Range(-330.0f, 330.0f)}, 32);
    for (int i = 0; i < 10; ++i) Engine::Tick(1.0f / 60);  // uploads and caches warm
    for (auto _ : state) Engine::Tick(1.0f / 60);
    const FrameStats& s = Renderer::instance()->stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
}
// Process CPU time counts the work of all threads, not just the one running the loop.
BENCHMARK(BM_RenderFrame1000Sprites200Labels)
    ->Arg(0)  // OpenGL
    ->Arg(1)  // software
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A one-letter label cycling through the alphabet, drawn each time.
void LabelChange(benchmark::State& state, bool cached) {
    RenderScope scope;
    if (!Renderer::instance()->ok()) {
        state.SkipWithError("no headless graphics device");
        return;
    }
    ui::Text& label = scope.Label("A", {0, 0}, 96);
    Renderer& r = *Renderer::instance();
    // Draws each letter once untimed, so the cached variant measures letters that have been drawn
    // before. It ends on Z, so the first timed A is already a change.
    for (char c = 'A'; c <= 'Z'; ++c) {
        label.SetText(std::string(1, c));
        r.RenderFrame();
    }
    int i = 0;
    for (auto _ : state) {
        // The clearing is inside the timed loop, so its own cost is part of the uncached result.
        if (!cached) hooks::ClearTextCache();
        label.SetText(std::string(1, static_cast<char>('A' + i++ % 26)));
        // RenderFrame is called directly instead of Engine::Tick, which keeps the rest of the
        // engine's frame out of the time.
        r.RenderFrame();
    }
}
void BM_RenderLabelChangeCached(benchmark::State& state) {
    LabelChange(state, true);
}
void BM_RenderLabelChangeUncached(benchmark::State& state) {
    LabelChange(state, false);
}
BENCHMARK(BM_RenderLabelChangeCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderLabelChangeUncached)->Unit(benchmark::kMicrosecond);

// The frame of an empty scene with the label: what the label change adds on top.
void BM_RenderEmptyFrame(benchmark::State& state) {
    RenderScope scope;
    if (!Renderer::instance()->ok()) {
        state.SkipWithError("no headless graphics device");
        return;
    }
    scope.Label("A", {0, 0}, 96);
    // The text stays the same here, and it is drawEveryFrame in RenderScope that still has each
    // frame drawn.
    for (auto _ : state) Renderer::instance()->RenderFrame();
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
