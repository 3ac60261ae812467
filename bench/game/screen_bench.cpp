// Benchmarks of the frames of whole screens, headless at 1280 x 720 with
// each renderer (argument 0: OpenGL, 1: software): the main screen and the
// demo scene, a frame with a change (built and drawn) and without one
// (built and compared only).
// Run: SDL_VIDEODRIVER=offscreen build/game_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/demo/DemoScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputModule.h"
#include "engine/media/AudioModule.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Boots the game headless on a screen and runs it until that screen shows.
struct GameScope {
    GameScope(int scene, bool software) {
        Debug::SetEchoToStderr(false);
        // The assets are found beside the executable, so the benchmark can be started from any
        // working directory. The link under /proc exists on Linux.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        // The directory name is fixed and the destructor deletes it, so saved data does not pass
        // from one benchmark to the next.
        data = std::filesystem::temp_directory_path() / "alphabet-bench-data";
        std::filesystem::create_directories(data);
        Application::SetPersistentDataPath(data.string());
        Application::SetAssetsPath((exe / "assets").string());
        Application::SetStreamingAssetsPath((exe / "assets/StreamingAssets").string());
        Engine::Boot();
        Screen::Reset();
        Engine::AddModule(std::make_unique<InputModule>());
        Engine::AddModule(std::make_unique<EventSystem>());
        Engine::AddModule(std::make_unique<Physics2D>());
        // No audio device is opened, so the run does not depend on sound hardware.
        Engine::AddModule(std::make_unique<AudioModule>(/*openDevice=*/false));
        Engine::AddModule(std::make_unique<Http>());
        // drawEveryFrame keeps its default here, since the unchanged variants measure frames that
        // need no drawing.
        RendererOptions ro;
        ro.window.renderer = software ? RendererKind::Software : RendererKind::OpenGL;
        Engine::AddModule(std::make_unique<Renderer>(ro));
        content::RegisterAll();
        // The main screen, scene 1, is reached through the splash at scene 0; another scene is
        // loaded directly. The wait below ends once the wanted scene is active, or after 1,200
        // ticks, which is 20 s of game time.
        SceneManager::LoadScene(scene == 1 ? 0 : scene);
        // The splash plays its video, then the main screen opens and settles.
        for (int i = 0; i < 60 * 20 && SceneManager::GetActiveScene().buildIndex != scene; ++i)
            Engine::Tick(1.0f / 60);
        // Two more seconds of game time, so that opening animations do not fall into the
        // measurement.
        for (int i = 0; i < 120; ++i) Engine::Tick(1.0f / 60);
        renderer = Renderer::instance();
    }
    ~GameScope() {
        // The engine goes down first, so its modules are finished with the data directory before
        // it is deleted. The error_code overload keeps a failed deletion from throwing out of the
        // destructor.
        Engine::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    bool ok() const { return renderer && renderer->ok(); }
    std::filesystem::path data;
    Renderer* renderer = nullptr;
};

// Times RenderFrame alone. The engine is not ticked in the loop, so the scene stands still and the
// background colour is the only thing this code changes between frames.
void ScreenFrame(benchmark::State& state, int scene, bool change) {
    GameScope game(scene, state.range(0) == 1);
    if (!game.ok()) {
        state.SkipWithError("no headless graphics device");
        return;
    }
    Camera* camera = Camera::main();
    if (!camera) {
        state.SkipWithError("the screen has no main camera");
        return;
    }
    const Color background = camera->backgroundColor();
    // One untimed frame gives the first timed one something to be compared with.
    game.renderer->RenderFrame();
    long drawn = 0;
    // Even counts set grey and odd ones the original colour, so iteration 0 already differs from
    // the frame drawn above.
    int i = 0;
    for (auto _ : state) {
        // A change every pixel shows: the background's shade.
        if (change) camera->SetBackgroundColor(i++ % 2 ? background : Color(0.5f, 0.5f, 0.5f, 1));
        if (game.renderer->RenderFrame()) ++drawn;
    }
    // The count is divided by the iterations: 1 means every frame was drawn, 0 that none was.
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["drawCalls"] = game.renderer->stats().drawCalls;
    state.counters["atlasMiB"] = static_cast<double>(game.renderer->stats().atlasBytes) / 1048576;
}

void BM_MainScreenFrameChanged(benchmark::State& s) {
    ScreenFrame(s, 1, true);
}
void BM_MainScreenFrameUnchanged(benchmark::State& s) {
    ScreenFrame(s, 1, false);
}
void BM_DemoSceneFrameChanged(benchmark::State& s) {
    ScreenFrame(s, content::DemoSceneNumber, true);
}
void BM_DemoSceneFrameUnchanged(benchmark::State& s) {
    ScreenFrame(s, content::DemoSceneNumber, false);
}
// The changed variants report milliseconds and the unchanged ones microseconds, so convert before
// comparing them.
BENCHMARK(BM_MainScreenFrameChanged)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreenFrameUnchanged)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoSceneFrameChanged)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoSceneFrameUnchanged)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
