// Frames of the jigsaw-car and see-saw games in play: the real content on
// the game screen, a piece held and moved by the simulated finger every
// frame (the game follows it and the hand demonstration may run), physics
// stepping on the fixed clock. Nothing is drawn, as in a headless run.
// Run: build/minigames_bench --benchmark_filter=Jigsaw
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/media/AudioModule.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "minigames/jigsaw/JigsawGame.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/seesaw/SeeSawGame.h"
#include "minigames/seesaw/SeeSawScript.h"
#include "minigames/shared/VariantLoader.h"
#include "minigames/sorting/SortingGameLoader.h"
#include "minigames/tangram/TangramGame.h"
#include "minigames/tangram/TangramLoader.h"
#include "minigames/tangram/TangramScript.h"
#include "minigames/upperlower/SortUpperAndLowerScript.h"

using namespace engine;

namespace {

// Each Engine::Tick advances the game by this fixed step, however long the frame takes to compute,
// so slow and fast machines play the same simulated time per iteration.
constexpr float Frame = 1.0f / 60;

// The game booted headless as the tests do, opened on one template.
struct GameScope {
    // One fixed directory under the system's temp path, shared by every GameScope and deleted by
    // the destructor, so two scopes must not be alive at once.
    std::string dataDir;
    // Order matters here: paths first, then preferences, the engine, its modules and the content
    // registrations, and the scene last. The start options are static, so they must be filled
    // before LoadScene(0) for the scene to open on this letter and game.
    GameScope(const std::string& letter, const std::string& game) {
        dataDir = (std::filesystem::temp_directory_path() / "alphabet-bench").string();
        std::filesystem::create_directories(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Application::SetStreamingAssetsPath(dataDir + "/StreamingAssets");
        Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
        Preferences::Reload();
        // A fixed seed makes random choices start from the same sequence in every run, which keeps
        // timings comparable.
        Random::InitState(7);
        Debug::SetEchoToStderr(false);
        Engine::Boot();
        Engine::AddModule(std::make_unique<InputModule>());
        Engine::AddModule(std::make_unique<EventSystem>());
        Engine::AddModule(std::make_unique<Physics2D>());
        // The false keeps the audio module from opening a sound device.
        Engine::AddModule(std::make_unique<AudioModule>(false));
        content::RegisterAll();
        FlowStartOptions::startLetter = letter;
        FlowStartOptions::game = game;
        SceneManager::LoadScene(0);
    }
    // Undoes the process-wide state the constructor set up, since the benchmarks of this binary
    // run one after another and each boots the engine anew. The simulated finger is lifted while
    // the modules still exist.
    ~GameScope() {
        Input::SimulateReleaseAll();
        Engine::Shutdown();
        SceneManager::ClearRegistrations();
        Assets::ClearCatalogue();
        FlowStartOptions::Reset();
        std::error_code ec;
        // With an error_code a failed delete is ignored; the throwing overload could end the
        // program from inside a destructor.
        std::filesystem::remove_all(dataDir, ec);
    }
    // In a slot that picks among several games, keeps only those holding a
    // T (before the slot's loader has its first frame).
    template <class T>
    void Keep() {
        // RunUntil tests before it ticks, so it returns as soon as the slot exists and the lists
        // below are trimmed before another frame runs.
        RunUntil(
            [] {
                GameScreenHandler* h = GameScreenHandler::Instance();
                return h && h->currentGamePrefab();
            },
            5);
        GameScreenHandler* h = GameScreenHandler::Instance();
        GameObject* slot = h ? h->currentGamePrefab() : nullptr;
        // Without a slot nothing is filtered; the wait in HoldAndSwing then decides whether the
        // run is reported as failed.
        if (!slot) return;
        // True means erase: an empty builder, one that builds nothing, or a template without T.
        // Each candidate has to be built to look inside it, which happens before any timing.
        const auto without = [](const minigames::GameBuilder& build) {
            GameObject* v = build ? build().RunToEnd() : nullptr;
            return !v || !v->GetComponentInChildren<T>(true);
        };
        // A slot can carry either kind of loader, so both are looked for and each list is filtered
        // on its own.
        if (auto* sorting = slot->GetComponent<SortingGameLoader>())
            std::erase_if(sorting->gamePrefabs, without);
        if (auto* variants = slot->GetComponent<minigames::VariantLoader>())
            std::erase_if(variants->variants, without);
    }
    // The limit is in simulated seconds: 5 means about 300 ticks, not five seconds of waiting. The
    // condition is tested before each tick and once more after the last, so a result reached by
    // the final tick still counts.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += Frame) {
            if (done()) return true;
            Engine::Tick(Frame);
        }
        return done();
    }
};

Vector2 Screen(Vector3 world) {
    return Camera::main()->WorldToScreenPoint(world).XY();
}

// A piece may be listed before it can be pressed; a null piece, a missing collider or a disabled
// one all give false.
bool Pressable(const Ref<GameObject>& piece) {
    auto* c = piece ? piece->GetComponent<Collider2D>() : nullptr;
    return c && c->isActiveAndEnabled();
}

// Holds the first piece and swings it in a circle, one step per frame.
template <class Pieces>
void HoldAndSwing(benchmark::State& state, GameScope& scope, Pieces pieces) {
    // The callable is asked again every frame because the game may not exist yet, and emptiness is
    // tested before front() is touched.
    if (!scope.RunUntil([&] { return !pieces().empty() && Pressable(pieces().front()); }, 15)) {
        state.SkipWithError("the game never became playable");
        return;
    }
    // The circle stays centred on this first position; measuring from the moving piece would make
    // it drift.
    const Vector3 start = pieces().front()->transform().position();
    Input::SimulatePress(Screen(start));
    // Twelve ticks are 0.2 s of game time, spent before the timed loop.
    for (int i = 0; i < 12; ++i) Engine::Tick(Frame);  // past the drag delay
    // Held as a Ref and tested again after the loop: if the piece is gone by then, moved becomes 0
    // and the run is reported as an error.
    Ref<GameObject> held = pieces().front();
    float angle = 0;
    for (auto _ : state) {
        // 0.05 radians per frame on a radius of 2 moves the finger about 0.1 world units a frame,
        // a full turn in about 126 frames.
        angle += 0.05f;
        Input::SimulateMove(Screen(start + Vector3{2 * std::cos(angle), 2 * std::sin(angle), 0}));
        Engine::Tick(Frame);
    }
    // The piece must have followed the finger, or nothing was measured.
    const float moved = held ? (held->transform().position() - start).Magnitude() : 0;
    // This is the straight distance from the start, not the path length. A piece on the circle is
    // 2 units away, so the limit of 0.5 leaves room for one that lags behind.
    state.counters["moved"] = moved;
    if (moved < 0.5f) state.SkipWithError("the held piece did not follow the finger");
}

// The callable searches the scene until the script turns up, then keeps the pointer, so the timed
// loop contains no search.
void BM_JigsawFrameWhileDragging(benchmark::State& state) {
    GameScope scope("W", "UpperObjectGame_0");
    scope.Keep<JigsawPuzzleScript>();
    JigsawPuzzleScript* game = nullptr;
    HoldAndSwing(state, scope, [&]() -> const std::vector<Ref<GameObject>>& {
        // Static because the callable returns a reference; a local empty vector would be gone
        // before the caller read it.
        static const std::vector<Ref<GameObject>> none;
        if (!game) game = GameObject::FindObjectOfType<JigsawPuzzleScript>();
        return game ? game->originalParts() : none;
    });
}
BENCHMARK(BM_JigsawFrameWhileDragging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_SeeSawFrameWhileDragging(benchmark::State& state) {
    GameScope scope("E", "SortingGame_0");
    scope.Keep<SeeSawScript>();
    SeeSawScript* game = nullptr;
    HoldAndSwing(state, scope, [&]() -> const std::vector<Ref<GameObject>>& {
        static const std::vector<Ref<GameObject>> none;
        if (!game) game = GameObject::FindObjectOfType<SeeSawScript>();
        return game ? game->currentAlphabets() : none;
    });
}
BENCHMARK(BM_SeeSawFrameWhileDragging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_UpperLowerFrameWhileDragging(benchmark::State& state) {
    GameScope scope("M", "SortingGame_1");
    scope.Keep<SortUpperAndLowerScript>();
    SortUpperAndLowerScript* game = nullptr;
    HoldAndSwing(state, scope, [&]() -> const std::vector<Ref<GameObject>>& {
        static const std::vector<Ref<GameObject>> none;
        if (!game) game = GameObject::FindObjectOfType<SortUpperAndLowerScript>();
        return game ? game->remaining() : none;
    });
}
BENCHMARK(BM_UpperLowerFrameWhileDragging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The template is recognised by its TangramLoader, while the pieces come from the TangramScript
// found later in the running scene.
void BM_TangramFrameWhileDragging(benchmark::State& state) {
    GameScope scope("M", "UpperObjectGame_0");
    scope.Keep<TangramLoader>();
    TangramScript* game = nullptr;
    HoldAndSwing(state, scope, [&]() -> const std::vector<Ref<GameObject>>& {
        static const std::vector<Ref<GameObject>> none;
        if (!game) game = GameObject::FindObjectOfType<TangramScript>();
        return game ? game->currentList() : none;
    });
}
BENCHMARK(BM_TangramFrameWhileDragging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

namespace {

// Building the game's templates, which happens once, on the first load of
// the game: the jigsaw cuts all 26 letters and pictures by their pixels.
template <class Build>
void TemplateBuild(benchmark::State& state, Build build) {
    // Every iteration gets a freshly booted engine, with boot and shutdown outside the timing, so
    // only the build and the release of its result are measured.
    for (auto _ : state) {
        state.PauseTiming();
        {
            Debug::SetEchoToStderr(false);
            Engine::Boot();
            state.ResumeTiming();
            benchmark::DoNotOptimize(build().RunToEnd());
            state.PauseTiming();
            Engine::Shutdown();
        }
        // The timer has to be running when the loop body ends, because the library stops it itself
        // after the last iteration.
        state.ResumeTiming();
    }
}

// No GameScope is used here, so the asset path must be set before the build.
void BM_JigsawTemplateBuild(benchmark::State& state) {
    Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
    TemplateBuild(state, content::JigsawGameTemplate);
}
BENCHMARK(BM_JigsawTemplateBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TangramTemplateBuild(benchmark::State& state) {
    Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
    TemplateBuild(state, content::TangramGameTemplate);
}
BENCHMARK(BM_TangramTemplateBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SeeSawTemplateBuild(benchmark::State& state) {
    TemplateBuild(state, content::SeeSawGameTemplate);
}
BENCHMARK(BM_SeeSawTemplateBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
