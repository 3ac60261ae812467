// Which bot plays which game: each entry recognises its live game by the
// game's manager component somewhere in the slot's instance and makes a bot
// for it.
//
// How to add a bot: write autoplay/<Game>Bot.{h,cpp} (a GameBot that takes
// the game's manager), then add one line to the table in BotRegistry.cpp:
//     BotFor<MyGame_Manager, MyGameBot>("my game"),
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// One row of the registry.
struct BotEntry {
    /// Short name of the game ("egg tapping"), used in messages and the summary.
    std::string game;
    /// The bot for the game under root, or null when root holds another game
    /// (or its manager has not been made yet).
    std::function<std::unique_ptr<GameBot>(engine::GameObject& root, const BotOptions&)> tryMake;
};

/// An entry for the game whose manager component is Manager, played by
/// Bot(Manager&, BotOptions).
template <class Manager, class Bot>
BotEntry BotFor(std::string game) {
    return {std::move(game),
            [](engine::GameObject& root, const BotOptions& options) -> std::unique_ptr<GameBot> {
                Manager* manager = root.GetComponentInChildren<Manager>(false);
                if (!manager || manager->isDestroyRequested()) return nullptr;
                return std::make_unique<Bot>(*manager, options);
            }};
}

/// Every bot, one line per game.
const std::vector<BotEntry>& BotRegistry();

/// The first entry with a bot for the game under root: fills game and
/// returns the bot, or returns null.
std::unique_ptr<GameBot> MakeBotFor(engine::GameObject& root, const BotOptions& options,
                                    std::string& game);

}  // namespace autoplay
