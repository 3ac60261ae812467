/*
 * Builds the list of games that have a bot and picks a bot for a live game by asking the entries
 * in table order until one accepts the root.
 */
#include "autoplay/BotRegistry.h"

#include "minigames/GameTable.h"

namespace autoplay {

const std::vector<BotEntry>& BotRegistry() {
    // Built once, on the first call; later calls share it.
    static const std::vector<BotEntry> table = [] {
        std::vector<BotEntry> rows;
        for (const minigames::GameEntry& game : minigames::GameTable())
            if (game.bot) rows.push_back({game.name, game.bot});
        return rows;
    }();
    return table;
}

std::unique_ptr<GameBot> MakeBotFor(engine::GameObject& root, const BotOptions& options,
                                    std::string& game) {
    for (const BotEntry& entry : BotRegistry()) {
        if (std::unique_ptr<GameBot> bot = entry.tryMake(root, options)) {
            game = entry.game;
            return bot;
        }
    }
    return nullptr;
}

}  // namespace autoplay
