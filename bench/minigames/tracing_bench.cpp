// Cost of one frame of the tracing game while the bot draws: the bot's
// simulated input, the input module and event system, the drag component,
// the stroke handler's contact tests and progress, the stamps, the guide
// arrows and the physics steps (no drawing: headless frames draw nothing
// unless read). The letters A-Z and a-z are played in turn; swapping one
// letter for the next is not timed. Reports the median frame in
// microseconds (frame_median_us) beside the mean of Google Benchmark.
// TracingTemplateBuild times building the template of all 52 letters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputModule.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/media/AudioModule.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "minigames/tracing/AlphabetLoader.h"
#include "minigames/tracing/AlphabetPathHandler.h"
#include "minigames/tracing/TracingBot.h"
#include "minigames/tracing/TracingGame.h"

namespace {

using namespace engine;

constexpr float Frame = 1.0f / 60;

void TracingFrame(benchmark::State& state) {
    Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
    Engine::Boot();
    Engine::AddModule(std::make_unique<InputModule>());
    Engine::AddModule(std::make_unique<EventSystem>());
    Engine::AddModule(std::make_unique<Physics2D>());
    Engine::AddModule(std::make_unique<AudioModule>(false));
    content::CreateMainCamera().AddComponent<Physics2DRaycaster>();
    GameObject* game = content::TracingGameTemplate().RunToEnd();
    if (!game) {
        state.SkipWithError("the stroke table did not load");
        Engine::Shutdown();
        return;
    }
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters += c;
    for (char c = 'a'; c <= 'z'; ++c) letters += c;
    const auto& letterTemplate = game->GetComponent<AlphabetLoader>()->letterTemplate;

    size_t next = 0;
    GameObject* letter = nullptr;
    std::unique_ptr<autoplay::TracingBot> bot;
    auto open = [&] {
        if (letter) Destroy(letter);
        letter = &Instantiate(*letterTemplate(letters[next++ % letters.size()]));
        Engine::Tick(Frame);
        Engine::Tick(Frame);
        bot = std::make_unique<autoplay::TracingBot>(*AlphabetPathHandler::Instance(),
                                                     autoplay::TracingBotStyle{.seed = 7});
    };
    open();
    std::vector<double> frames;
    for (auto _ : state) {
        if (bot->done()) {
            state.PauseTiming();
            open();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        bot->Step();
        Engine::Tick(Frame);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2),
                     frames.end());
    state.counters["frame_median_us"] = frames[frames.size() / 2];
    state.counters["letters"] = static_cast<double>(next);
    Engine::Shutdown();
}
BENCHMARK(TracingFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Building the game's template and one letter with its pictures and
// colliders (done when the game is first loaded; each letter when played).
void TracingTemplateBuild(benchmark::State& state) {
    Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Boot();
        state.ResumeTiming();
        benchmark::DoNotOptimize(content::TracingGameTemplate()
                                     .RunToEnd()
                                     ->GetComponent<AlphabetLoader>()
                                     ->letterTemplate('G'));
        state.PauseTiming();
        Engine::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(TracingTemplateBuild)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
