// Which bot plays which game, made from the game table
// (minigames/GameTable.h): each entry recognises its live game by the
// game's manager component somewhere in the slot's instance and makes a bot
// for it. A game's bot lives in the game's folder and is named in its row
// of the game table; nothing here changes when a game is added.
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

/// Every bot, one per game, in the game table's order.
const std::vector<BotEntry>& BotRegistry();

/// The first entry with a bot for the game under root: fills game and
/// returns the bot, or returns null.
std::unique_ptr<GameBot> MakeBotFor(engine::GameObject& root, const BotOptions& options,
                                    std::string& game);

}  // namespace autoplay
