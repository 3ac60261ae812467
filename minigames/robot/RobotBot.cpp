#include "minigames/robot/RobotBot.h"

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"

namespace autoplay {

RobotBot::RobotBot(robot::ChargeTheRobotScript& game, BotOptions options)
    : GameBot(options), _game(game) {}

int RobotBot::progress() const {
    const robot::ChargeTheRobotScript* g = _game.get();
    return g ? g->_answerCount + g->wrongDrops() + g->completionsStarted() : 0;
}

void RobotBot::Step(BotInput& input) {
    robot::ChargeTheRobotScript* g = _game.get();
    if (!g || !g->tilesReady() || g->_answerCount >= robot::ChargeTheRobotScript::FullCharge ||
        !g->robotColliderObj)
        return;
    const bool wrongMove = wrongMovesMade() < options().wrongMoves;
    for (const auto& tile : g->_allAlphabets) {
        if (!tile || !tile->activeInHierarchy()) continue;
        const auto* collider = tile->GetComponent<engine::Collider2D>();
        if (!collider || !collider->enabled()) return;  // a drop is still playing
        const engine::ui::Text* label = robot::ChargeTheRobotScript::LabelOf(*tile);
        if (!label || (label->text() == g->correctAlphabet) == wrongMove) continue;
        if (wrongMove) TakeWrongMove();
        input.Drag(tile->transform().position(), g->robotColliderObj->transform().position());
        input.Wait(PauseFrames);
        Did("drag tile " + label->text() + (wrongMove ? " (wrong move)" : ""));
        return;
    }
}

}  // namespace autoplay
