// Every mini-game, once: its name, the slots of the game screen it may
// fill, the builder of its template and the bot that plays it. The asset
// catalogue's slot templates and the autoplay's bots are both made from
// this table, so a new game is its own folder and one row here.
//
// How to add a game:
//   1. write its components, its template builder (a piecewise build
//      returning the template, built once: see egg/EggGame.cpp) and its bot
//      (a GameBot taking the game's manager) in minigames/<game>/;
//   2. add one row to the table in GameTable.cpp:
//      {"my game", {"SortingGame_0", "SortingGame_1"}, MyGameTemplate,
//       BotFor<MyGame_Manager, MyGameBot>()},
// A slot that several games may fill picks one of them each time it is
// played, among its games in table order. Each builder is a piecewise
// build (engine/core/TemplateBuild.h): the first one to end makes the
// template, every later one returns it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateBuild.h"
#include "minigames/shared/VariantLoader.h"
#include "minigames/shared/bots/GameBot.h"

namespace minigames {

/// Makes the bot for the game under root, or null when root holds another
/// game (or its manager has not been made yet).
using BotMaker = std::function<std::unique_ptr<autoplay::GameBot>(
    engine::GameObject& root, const autoplay::BotOptions& options)>;

/// One row of the table.
struct GameEntry {
    std::string name;                ///< short name ("egg tapping"), used in messages and summaries
    std::vector<std::string> slots;  ///< the slot templates it may fill ("UpperTappingGame_0")
    GameBuilder build;               ///< starts the piecewise build of its template
    BotMaker bot;                    ///< its bot
};

/// The bot maker of the game whose manager component is Manager, played by
/// Bot(Manager&, BotOptions).
template <class Manager, class Bot>
BotMaker BotFor() {
    return [](engine::GameObject& root,
              const autoplay::BotOptions& options) -> std::unique_ptr<autoplay::GameBot> {
        Manager* manager = root.GetComponentInChildren<Manager>(false);
        if (!manager || manager->isDestroyRequested()) return nullptr;
        return std::make_unique<Bot>(*manager, options);
    };
}

/// The table, one row per game.
const std::vector<GameEntry>& GameTable();
/// The builders of the games that may fill the slot, in table order.
std::vector<GameBuilder> GamesFor(std::string_view slot);

}  // namespace minigames
