/*
 * Ties each mini-game's template builder and bot to the slots it may fill, in one constant table
 * made on first use. GamesFor filters that table by slot name and hands back only the builders, so
 * a slot's choice of games and their order follow directly from the rows.
 */
#include "minigames/GameTable.h"

#include "minigames/balls/BallsBot.h"
#include "minigames/balls/BallsGame.h"
#include "minigames/boat/BoatBot.h"
#include "minigames/boat/BoatGame.h"
#include "minigames/egg/EggBot.h"
#include "minigames/egg/EggGame.h"
#include "minigames/jigsaw/JigsawBot.h"
#include "minigames/jigsaw/JigsawGame.h"
#include "minigames/robot/RobotBot.h"
#include "minigames/robot/RobotGame.h"
#include "minigames/rope/RopeBot.h"
#include "minigames/rope/RopeGame.h"
#include "minigames/seesaw/SeeSawBot.h"
#include "minigames/seesaw/SeeSawGame.h"
#include "minigames/tangram/TangramBot.h"
#include "minigames/tangram/TangramGame.h"
#include "minigames/tracing/TracingBot.h"
#include "minigames/tracing/TracingGame.h"
#include "minigames/upperlower/UpperLowerBot.h"
#include "minigames/upperlower/UpperLowerGame.h"

namespace minigames {

// The same table is returned on every call, so references to its rows stay valid between calls.
const std::vector<GameEntry>& GameTable() {
    using namespace autoplay;
    using namespace content;
    // The slots that pick one of several games each time they are played.
    const std::vector<std::string> objectSlots = {"UpperObjectGame_0", "LowerObjectGame_0"};
    const std::vector<std::string> sortingSlots = {"SortingGame_0", "SortingGame_1"};
    // The slot lists above are copied into the rows, so the static table holds nothing that points
    // at these locals. The first type given to BotFor is the component it searches for under the
    // game's root; it must belong to one game only, or a bot could be made for the wrong one.
    static const std::vector<GameEntry> table = {
        // name, the slots it may fill, its builder, its bot
        {"egg tapping",
         {"UpperTappingGame_0", "LowerTappingGame_0"},
         EggGameTemplate,
         BotFor<egg::Manager, EggBot>()},
        {"letter tracing",
         {"TracingGame_0"},
         TracingGameTemplate,
         BotFor<AlphabetPathHandler, TracingBot>()},
        {"jigsaw car", objectSlots, JigsawGameTemplate, BotFor<JigsawPuzzleScript, JigsawBot>()},
        {"see-saw sorting", sortingSlots, SeeSawGameTemplate, BotFor<SeeSawScript, SeeSawBot>()},
        {"pop the balls",
         {"UpperTappingGame_1", "LowerTappingGame_1"},
         BallsGameTemplate,
         BotFor<balls::PopTheballs_GameManager, BallsBot>()},
        {"charge the robot", objectSlots, ChargeRobotGameTemplate,
         BotFor<robot::ChargeTheRobotScript, RobotBot>()},
        {"upper and lower sorting", sortingSlots, UpperLowerGameTemplate,
         BotFor<SortUpperAndLowerScript, UpperLowerBot>()},
        {"tangram letter", objectSlots, TangramGameTemplate, BotFor<TangramScript, TangramBot>()},
        {"boat pictures", objectSlots, BoatGameTemplate,
         BotFor<boat::BoatGame_GameManager, BoatBot>()},
        {"rope letters", sortingSlots, RopeLettersGameTemplate,
         BotFor<rope::RopeABC_GameManager, RopeBot>()},
    };
    return table;
}

// An unknown slot gives an empty list. "SortingGame_0", for example, gives three builders:
// see-saw, upper and lower sorting, then rope letters.
std::vector<GameBuilder> GamesFor(std::string_view slot) {
    std::vector<GameBuilder> games;
    // A row without a builder is passed over, so no empty function reaches the caller.
    for (const GameEntry& game : GameTable())
        for (const std::string& name : game.slots)
            if (name == slot && game.build) games.push_back(game.build);
    return games;
}

}  // namespace minigames
