// The game as the app sets it up, for playing mini-games in tests: the real
// content (scenes, services, sound registry with the generated clips, the
// mini-game table), started straight on the game screen with one template,
// as `--start-letter X --game NAME` does. Every clip the effect player
// starts is noted, so tests can check what a game asked to hear.
//
// Header-only so the minigames and autoplay suites can both use it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Application.h"
#include "flow/CategoryManager.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "flow/SelectionScreenHandler.h"
#include "harness/Harness.h"
#include "minigames/shared/VariantLoader.h"
#include "minigames/sorting/SortingGameLoader.h"
#include "services/AudioHandler.h"
#include "services/PluginManager.h"

namespace game_world {

/// Notes the name of every clip the effect player starts.
class EffectLog final : public engine::EngineModule {
public:
    std::vector<std::string> clips;

    void EndFrame() override {
        PluginManager* facade = PluginManager::Instance();
        AudioHandler* audio = facade ? facade->gameObject().GetComponent<AudioHandler>() : nullptr;
        engine::AudioSource* effects = audio ? audio->soundsAudioSource() : nullptr;
        if (!effects) return;
        for (const auto& voice : effects->voices()) {
            if (voice.id <= _lastId) continue;
            _lastId = voice.id;
            clips.push_back(voice.clip ? voice.clip->name() : "");
        }
    }
    /// How many times the named clip started.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : clips) n += c == name;
        return n;
    }

private:
    uint64_t _lastId = 0;
};

/// Why the generated audio of an assets folder cannot be used ("" when it
/// can): these tests count the clips the games play, and without the clips
/// they would meet nothing but missing sounds.
inline std::string GeneratedAudioProblem(const std::string& assetsFolder) {
    const std::string manifest = assetsFolder + "/audio/manifest.json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(manifest, ec)) return "";
    return "the generated audio is missing (no " + manifest +
           "): build it first with `cmake --build build --target content_audio` (./test does)";
}

/// Clears the run-wide statics of the flow.
inline void ResetRunState() {
    CategoryManager::SelectedCategory.clear();
    GameScreenHandler::CurrentLetter.clear();
    SelectionScreenHandler::ResetRunState();
    FlowStartOptions::Reset();
    engine::Assets::ClearCatalogue();
}

/// A harness with the game's content registered.
class GameWorldTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        const std::string problem = GeneratedAudioProblem(engine::Application::assetsPath());
        ASSERT_TRUE(problem.empty()) << problem;
        ResetRunState();
        content::RegisterAll();
        auto log = std::make_unique<EffectLog>();
        effects = log.get();
        engine::Engine::AddModule(std::move(log));
    }
    void TearDown() override {
        ResetRunState();
        HarnessTest::TearDown();
    }

    /// Boots the game straight onto the game screen on the letter (capital)
    /// with the template, and runs until the template's instance lives.
    void OpenGame(const std::string& letter, const std::string& templateName) {
        FlowStartOptions::startLetter = letter;
        FlowStartOptions::game = templateName;
        engine::SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil(
            [] {
                GameScreenHandler* h = GameScreenHandler::Instance();
                return h && h->currentGamePrefab();
            },
            5.0f))
            << templateName << " never appeared";
    }

public:
    /// In a slot that picks among several games (object and sorting slots),
    /// keeps only the variants holding a T, so that the pick made on the
    /// loader's first frame is the game under test. Call right after
    /// OpenGame, before the loader's first frame. False when the slot has
    /// no such loader or no variant with a T.
    template <class T>
    static bool KeepVariantsWith() {
        GameScreenHandler* h = GameScreenHandler::Instance();
        engine::GameObject* slot = h ? h->currentGamePrefab() : nullptr;
        // Builds each variant's template to look inside it (the loader
        // itself builds only its pick).
        const auto without = [](const minigames::GameBuilder& build) {
            engine::GameObject* game = build ? build().RunToEnd() : nullptr;
            return !game || !game->GetComponentInChildren<T>(true);
        };
        if (auto* sorting = slot ? slot->GetComponent<SortingGameLoader>() : nullptr) {
            if (sorting->currentGame()) return false;
            std::erase_if(sorting->gamePrefabs, without);
            return !sorting->gamePrefabs.empty();
        }
        auto* loader = slot ? slot->GetComponent<minigames::VariantLoader>() : nullptr;
        if (!loader || loader->current()) return false;
        std::erase_if(loader->variants, without);
        return !loader->variants.empty();
    }

protected:
    /// Boots the game as `--start-letter` does (the whole sequence).
    void OpenLetter(const std::string& letter) {
        FlowStartOptions::startLetter = letter;
        engine::SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([] { return GameScreenHandler::Instance() != nullptr; }, 5.0f));
    }
    /// The first T in the current slot's instance (null when none).
    template <class T>
    static T* InGame() {
        GameScreenHandler* h = GameScreenHandler::Instance();
        engine::GameObject* game = h ? h->currentGamePrefab() : nullptr;
        return game ? game->GetComponentInChildren<T>(false) : nullptr;
    }

    EffectLog* effects = nullptr;
};

}  // namespace game_world
