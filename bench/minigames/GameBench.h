// Boots the game straight onto the game screen with one mini-game template
// (as `--start-letter X --game NAME` does), for benchmarks of a game's frame.
#pragma once

#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "flow/CategoryManager.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "flow/SelectionScreenHandler.h"
#include "harness/Harness.h"

namespace game_bench {

/// A booted engine on the game screen with the template's instance alive.
class GameBench {
public:
    GameBench(const std::string& letter, const std::string& templateName)
        : _h(std::make_unique<testing_harness::Harness>()) {
        CategoryManager::SelectedCategory.clear();
        GameScreenHandler::CurrentLetter.clear();
        SelectionScreenHandler::ResetRunState();
        FlowStartOptions::Reset();
        engine::Assets::ClearCatalogue();
        content::RegisterAll();
        FlowStartOptions::startLetter = letter;
        FlowStartOptions::game = templateName;
        engine::SceneManager::LoadScene(0);
        _ready = _h->RunUntil(
            [] {
                GameScreenHandler* h = GameScreenHandler::Instance();
                return h && h->currentGamePrefab();
            },
            5.0f);
    }
    /// False when the template never appeared.
    bool ready() const { return _ready; }
    testing_harness::Harness& harness() { return *_h; }

private:
    std::unique_ptr<testing_harness::Harness> _h;
    bool _ready = false;
};

}  // namespace game_bench
