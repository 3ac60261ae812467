#include "autoplay/BotRegistry.h"

#include "minigames/balls/BallsBot.h"
#include "minigames/balls/PopTheballs_GameManager.h"
#include "minigames/boat/BoatBot.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/egg/EggBot.h"
#include "minigames/egg/Manager.h"
#include "minigames/jigsaw/JigsawBot.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/robot/ChargeTheRobotScript.h"
#include "minigames/robot/RobotBot.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/rope/RopeBot.h"
#include "minigames/seesaw/SeeSawBot.h"
#include "minigames/seesaw/SeeSawScript.h"
#include "minigames/tangram/TangramBot.h"
#include "minigames/tangram/TangramScript.h"
#include "minigames/tracing/AlphabetPathHandler.h"
#include "minigames/tracing/TracingBot.h"
#include "minigames/upperlower/SortUpperAndLowerScript.h"
#include "minigames/upperlower/UpperLowerBot.h"

namespace autoplay {

const std::vector<BotEntry>& BotRegistry() {
    static const std::vector<BotEntry> table = {
        // one line per game: BotFor<Manager, Bot>("name"),
        BotFor<egg::Manager, EggBot>("egg tapping"),
        BotFor<AlphabetPathHandler, TracingBot>("letter tracing"),
        BotFor<JigsawPuzzleScript, JigsawBot>("jigsaw car"),
        BotFor<SeeSawScript, SeeSawBot>("see-saw sorting"),
        BotFor<balls::PopTheballs_GameManager, BallsBot>("pop the balls"),
        BotFor<robot::ChargeTheRobotScript, RobotBot>("charge the robot"),
        BotFor<SortUpperAndLowerScript, UpperLowerBot>("upper and lower sorting"),
        BotFor<TangramScript, TangramBot>("tangram letter"),
        BotFor<boat::BoatGame_GameManager, BoatBot>("boat pictures"),
        BotFor<rope::RopeABC_GameManager, RopeBot>("rope letters"),
    };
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
