// Cost of one frame of the egg tapping game, logic and physics only (no
// renderer): the real content on the game screen, its bot tapping through
// the real input path, eggs rolling, birds flying and falling onto the
// scroll, tweens, routines and audio bookkeeping. Each iteration is one
// Engine::Tick of 1/60 s; when a game has been won a new one is loaded
// (outside the timing). Reports the per-frame median and 95th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/Content.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputModule.h"
#include "engine/media/AudioModule.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "minigames/egg/EggBot.h"
#include "minigames/egg/Manager.h"
#include "minigames/shared/bots/BotInput.h"

namespace {

using namespace engine;

constexpr float Frame = 1.0f / 60.0f;
constexpr const char* Template = "UpperTappingGame_0";

class BotRunner final : public EngineModule {
public:
    std::unique_ptr<autoplay::GameBot> bot;
    autoplay::BotInput input;
    void BeginFrame() override {
        if (bot && !input.busy()) bot->Step(input);
        input.Step();
    }
    int Order() const override { return -300; }
};

egg::Manager* CurrentManager() {
    GameScreenHandler* h = GameScreenHandler::Instance();
    GameObject* game = h ? h->currentGamePrefab() : nullptr;
    return game ? game->GetComponentInChildren<egg::Manager>(false) : nullptr;
}

// Ticks until a fresh egg game runs and hands it to the bot.
bool WaitForGame(BotRunner& runner) {
    for (int i = 0; i < 600; ++i) {
        Engine::Tick(Frame);
        egg::Manager* m = CurrentManager();
        if (m && !m->ending() && m->completionsStarted() == 0) {
            runner.bot = std::make_unique<autoplay::EggBot>(*m, autoplay::BotOptions{1});
            return true;
        }
    }
    return false;
}

void BM_EggGameFrame(benchmark::State& state) {
    Application::SetAssetsPath(std::string(ALPHABET_BINARY_DIR) + "/assets");
    Application::SetPersistentDataPath(std::string(ALPHABET_BINARY_DIR) + "/bench-data");
    Engine::Boot();
    Engine::AddModule(std::make_unique<InputModule>());
    Engine::AddModule(std::make_unique<EventSystem>());
    Engine::AddModule(std::make_unique<Physics2D>());
    Engine::AddModule(std::make_unique<AudioModule>(/*openDevice=*/false));
    auto owned = std::make_unique<BotRunner>();
    BotRunner& runner = *owned;
    Engine::AddModule(std::move(owned));
    content::RegisterAll();
    FlowStartOptions::startLetter = "A";
    FlowStartOptions::game = Template;
    SceneManager::LoadScene(0);
    if (!WaitForGame(runner)) {
        state.SkipWithError("the egg game did not start");
        return;
    }

    std::vector<double> frames;
    int games = 0;
    for (auto _ : state) {
        egg::Manager* m = CurrentManager();
        if (!m || m->completionsStarted() > 0) {
            state.PauseTiming();
            ++games;
            runner.bot.reset();
            GameScreenHandler::Instance()->LoadGameByName(Template);
            if (!WaitForGame(runner)) {
                state.SkipWithError("no new egg game");
                break;
            }
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        Engine::Tick(Frame);
        const auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["p95_us"] = frames[frames.size() * 95 / 100];
    }
    state.counters["games"] = games;
    runner.bot.reset();
    Engine::Shutdown();
    SceneManager::ClearRegistrations();
    Assets::ClearCatalogue();
    FlowStartOptions::Reset();
}
BENCHMARK(BM_EggGameFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
