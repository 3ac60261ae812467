// What the bot-played game tests share: the game world with a bot runner (a
// bot plays through the real simulated input, one step a frame, before the
// input module reads it), and for the drag games a finger for hand-made drags.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "flow/GameScreenHandler.h"
#include "harness/Pointer.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/bots/BotInput.h"
#include "minigames/shared/bots/GameBot.h"

namespace drag_games {

/// Lets one bot play, a step per frame, before the input module reads input.
class BotRunner final : public engine::EngineModule {
public:
    std::unique_ptr<autoplay::GameBot> bot;
    autoplay::BotInput input;
    void BeginFrame() override {
        if (bot && !input.busy()) bot->Step(input);
        input.Step();
    }
    int Order() const override { return -300; }
};

/// The game world with a bot runner.
class BotGameTest : public game_world::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        auto runner = std::make_unique<BotRunner>();
        bots = runner.get();
        engine::Engine::AddModule(std::move(runner));
    }

    /// A won game hands over exactly once: the game screen's next slot
    /// starts CompletionDelay after the victory (game time victoryAt), and
    /// no second slot follows in the next 1.5 s.
    void ExpectOneHandOver(float victoryAt) {
        GameScreenHandler* screen = GameScreenHandler::Instance();
        ASSERT_NE(screen, nullptr);
        const int slot = screen->currentGame();
        ASSERT_TRUE(RunUntil([&] { return screen->currentGame() != slot; },
                             GameScreenHandler::CompletionDelay + 1.0f))
            << "the next slot never loads";
        EXPECT_NEAR(engine::Time::time() - victoryAt, GameScreenHandler::CompletionDelay, 0.05f);
        EXPECT_EQ(screen->currentGame(), slot + 1);
        RunFor(1.5f);
        EXPECT_EQ(screen->currentGame(), slot + 1) << "handed over more than once";
    }

    /// From now until gone() holds (the game screen has replaced the won
    /// game), the stage is never still: at every quarter second some star
    /// burst is alive, for at least atLeastSeconds.
    void ExpectStageAlive(const std::function<bool()>& gone, float atLeastSeconds = 3.0f) {
        int samples = 0;
        while (!gone() && samples < 40) {
            ++samples;
            EXPECT_FALSE(engine::GameObject::FindObjectsOfType<minigames::StarBurst>().empty())
                << "no star on the stage " << 0.25f * samples << " s on";
            RunFor(0.25f);
        }
        EXPECT_TRUE(gone()) << "the game was never replaced";
        EXPECT_GE(0.25f * samples, atLeastSeconds) << "the game went before its wait was over";
    }

    BotRunner* bots = nullptr;
};

/// The game world with a bot runner and a finger.
class DragGameTest : public BotGameTest {
protected:
    void SetUp() override {
        BotGameTest::SetUp();
        finger = std::make_unique<testing_harness::Pointer>(harness());
    }
    void TearDown() override {
        finger.reset();
        BotGameTest::TearDown();
    }

    /// Opens the slot's template on the letter and runs until its game
    /// component T has had its first frame.
    template <class T>
    T* OpenGameOf(const std::string& letter, const std::string& templateName) {
        OpenGame(letter, templateName);
        KeepVariantsWith<T>();  // the object and sorting slots hold several games
        T* game = nullptr;
        RunUntil(
            [&] {
                game = InGame<T>();
                return game != nullptr;
            },
            2.0f);
        Step();  // its first frame
        return game;
    }

    /// A drag by the finger from `from` to `to` over `seconds`, released there.
    void DragTo(engine::Vector3 from, engine::Vector3 to, float seconds = 0.4f) {
        finger->Drag(from, to, seconds);
    }

    /// True when the object's collider takes part in physics and input now.
    static bool ColliderOn(const engine::GameObject* o) {
        const auto* c = o ? o->GetComponent<engine::Collider2D>() : nullptr;
        return c && c->isActiveAndEnabled();
    }
    /// Root objects of the active scene whose name begins with prefix.
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root && !root->isDestroyRequested() && root->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    std::unique_ptr<testing_harness::Pointer> finger;
};

}  // namespace drag_games
