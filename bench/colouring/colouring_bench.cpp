// Benchmarks of painting, headless at 1280 x 720 on the real renderer:
// a frame that stamps 1,000 stroke stamps into a 1024 x 1024 paint buffer,
// one undo step of such a stroke, and an idle frame for comparison. Each
// frame is a whole engine tick, including the wait for the device to finish
// (the headless renderer reads one pixel back), so the figures are what a
// frame costs on this machine's renderer, GPU work included.
// Run: SDL_VIDEODRIVER=offscreen build/colouring_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "colouring/BrushController.h"
#include "colouring/HistoryController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/PictureKeeper.h"
#include "colouring/RegionFill.h"
#include "colouring/RenderingController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60;

// A round stamp as the colouring scene uses: 256 pixels at 50 per unit.
std::shared_ptr<Sprite> RoundStamp() {
    const int n = 256;
    auto tex = Texture2D::Create(n, n, Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp((n / 2.0f - 2 - d) / 6, 0.0f, 1.0f)));
        }
    return Sprite::Create(tex, {0, 0, static_cast<float>(n), static_cast<float>(n)}, {0.5f, 0.5f},
                          50);
}

struct PaintScope {
    explicit PaintScope(RendererKind kind = RendererKind::OpenGL) {
        Debug::SetEchoToStderr(false);
        Engine::Boot();
        Screen::Reset();
        Engine::AddModule(std::make_unique<InputModule>());
        Engine::AddModule(std::make_unique<Physics2D>());
        RendererOptions options;
        options.window.renderer = kind;
        Engine::AddModule(std::make_unique<Renderer>(options));
        // Every tick is drawn and waited for, as on a screen.
        Renderer::instance()->SetDrawEveryFrame(true);
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        main = &cam.AddComponent<Camera>();
        main->SetOrthographicSize(7.2f);

        GameObject& b = GameObject::Create("Brush");
        b.SetActive(false);
        brush = &b.AddComponent<colouring::BrushController>();
        brush->brushTexture = RoundStamp();
        brush->brushMat = Material::Create(std::string(Shaders::Brush));
        brush->patternhMat = Material::Create(std::string(Shaders::Pattern));
        brush->brushScale = 1.5f;
        brush->brushColor = {0.9f, 0.2f, 0.3f, 1};
        b.SetActive(true);

        GameObject& r = GameObject::Create("RenderCamera");
        r.transform().SetPosition({0, 0, -10});
        auto& rc = r.AddComponent<Camera>();
        rc.SetOrthographicSize(5);
        rc.SetCullingMask(0);
        rc.SetClearFlags(CameraClearFlags::Nothing);
        rc.SetDepth(-10);
        input = &r.AddComponent<colouring::InputController>();
        rendering = &r.AddComponent<colouring::RenderingController>();

        // A 512 x 512 picture with a 1024 x 1024 buffer, as in the scene.
        GameObject& pic = GameObject::Create("Picture");
        pic.SetActive(false);
        pic.transform().SetLocalScale({1.25f, 1.25f, 1});
        pic.AddComponent<SpriteRenderer>(
            Sprite::Create(Texture2D::Create(512, 512, Color::white())));
        picture = &pic.AddComponent<colouring::Paintable>();
        picture->texScale = 2;
        pic.SetActive(true);
        for (int i = 0; i < 5; ++i) Engine::Tick(Frame);
        // A tap makes the picture the surface of the queued points.
        Input::SimulatePress(main->WorldToScreenPoint({0, 0, 0}).XY());
        Engine::Tick(Frame);
        Input::SimulateRelease();
        Engine::Tick(Frame);
        for (int i = 0; i < 5; ++i) Engine::Tick(Frame);
    }
    ~PaintScope() { Engine::Shutdown(); }
    // 1,000 points along a wavy stroke over the picture (render units).
    void QueueStroke(int count = 1000) {
        auto& points = input->Points();
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            points.push_back({-7 + 14 * t, 3.5f * std::sin(t * 18.0f), 5});
        }
    }
    Camera* main = nullptr;
    colouring::BrushController* brush = nullptr;
    colouring::InputController* input = nullptr;
    colouring::RenderingController* rendering = nullptr;
    colouring::Paintable* picture = nullptr;
};

void BM_FrameIdle(benchmark::State& state) {
    PaintScope scope;
    if (!Renderer::instance()->ok()) return state.SkipWithError("no headless graphics device");
    for (auto _ : state) Engine::Tick(Frame);
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FrameStamping1000Stamps(benchmark::State& state) {
    PaintScope scope(state.range(4) ? RendererKind::Software : RendererKind::OpenGL);
    if (!Renderer::instance()->ok()) return state.SkipWithError("no headless graphics device");
    scope.brush->SetBrushType(static_cast<colouring::BrushType>(state.range(0)));
    scope.brush->SetBrushScale(static_cast<float>(state.range(1)) / 10.0f);
    if (state.range(3)) {
        // The same size with a square outline: 2 triangles per stamp instead of 38.
        auto square = Texture2D::Create(256, 256, Color::white());
        scope.brush->SetBrushTexture(Sprite::Create(square, {0, 0, 256, 256}, {0.5f, 0.5f}, 50));
    }
    for (auto _ : state) {
        scope.QueueStroke(static_cast<int>(state.range(2)));
        Engine::Tick(Frame);  // the render camera's post-render step stamps them
    }
    if (!scope.input->Points().empty()) state.SkipWithError("points were not drawn");
    state.counters["stampTriangles"] =
        static_cast<double>(scope.brush->BrushMesh()->triangles().size() / 3);
    state.counters["drawCalls"] = Renderer::instance()->stats().drawCalls;
}
BENCHMARK(BM_FrameStamping1000Stamps)
    ->ArgNames({"kind", "scale10", "stamps", "square", "sdlSoftware"})
    ->Args({static_cast<int>(colouring::BrushType::Stroke), 15, 1000, 0, 0})  // the scene's brush
    ->Args({static_cast<int>(colouring::BrushType::Stroke), 5, 1000, 0, 0})   // a fine brush
    ->Args({static_cast<int>(colouring::BrushType::Stroke), 15, 1, 0, 0})     // one stamp
    ->Args({static_cast<int>(colouring::BrushType::Stroke), 15, 1000, 1, 0})  // square outline
    // SDL's own software renderer
    ->Args({static_cast<int>(colouring::BrushType::Stroke), 15, 1000, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The stamping step alone (CPU side: the device finishes its work later).
void BM_DrawQueued1000Stamps(benchmark::State& state) {
    PaintScope scope;
    if (!Renderer::instance()->ok()) return state.SkipWithError("no headless graphics device");
    for (auto _ : state) {
        state.PauseTiming();
        scope.QueueStroke();
        state.ResumeTiming();
        scope.rendering->DrawQueued();
        state.PauseTiming();
        Engine::Tick(Frame);  // let the device catch up outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawQueued1000Stamps)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A region fill of the whole 1024 x 1024 page (no line art: the region is
// every pixel of the picture), alternating two colours so each one fills.
void BM_RegionFill1024(benchmark::State& state) {
    const int n = 1024;
    std::vector<Color32> pixels(static_cast<size_t>(n * n));
    const std::vector<uint8_t> shape(pixels.size(), 255), lines;
    const Color32 colours[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    int i = 0;
    for (auto _ : state) {
        const colouring::PixelArea area =
            colouring::RegionFill::Fill(pixels, n, n, shape, lines, n / 2, n / 2, colours[i++ % 2]);
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_RegionFill1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Keeping a painted 1024 x 1024 page at a stroke's end: its PNG file written.
void BM_KeepPage(benchmark::State& state) {
    PaintScope scope;
    if (!Renderer::instance()->ok()) return state.SkipWithError("no headless graphics device");
    scope.QueueStroke();
    scope.rendering->DrawQueued();
    // Into a folder of its own, removed afterwards.
    const std::string before = Application::persistentDataPath();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("colouring-bench-" + std::to_string(getpid()));
    Application::SetPersistentDataPath(folder.string());
    auto& keeper = GameObject::Create("Keeper").AddComponent<colouring::PictureKeeper>();
    for (auto _ : state) keeper.Keep(*scope.picture);
    Application::SetPersistentDataPath(before);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_KeepPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One undo step of a stroke of 1,000 stamps over a 1024 x 1024 picture,
// and the redo that brings it back (each restores the stroke's rectangle
// and keeps the pixels it replaces, compressed).
void BM_UndoStep(benchmark::State& state) {
    PaintScope scope;
    if (!Renderer::instance()->ok()) return state.SkipWithError("no headless graphics device");
    auto& history = GameObject::Create("History").AddComponent<colouring::HistoryController>();
    history.BeginChange(*scope.picture);
    scope.QueueStroke();
    scope.rendering->DrawQueued();
    history.EndChange(*scope.picture);
    for (auto _ : state) {
        history.Undo();
        state.PauseTiming();
        history.Redo();
        state.ResumeTiming();
    }
    state.counters["entryBytes"] = static_cast<double>(history.memoryUsed());
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
