#include "minigames/robot/RobotBot.h"

#include <string>
#include <vector>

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
    // The tiles a finger can reach now, right and wrong ones.
    std::vector<engine::GameObject*> right, wrong;
    for (const auto& tile : g->_allAlphabets) {
        if (!tile || !tile->activeInHierarchy()) continue;
        const auto* collider = tile->GetComponent<engine::Collider2D>();
        if (!collider || !collider->enabled()) return;  // a drop is still playing
        const engine::ui::Text* label = robot::ChargeTheRobotScript::LabelOf(*tile);
        if (!label || !BotInput::CanPress(tile->transform().position())) continue;
        (label->text() == g->correctAlphabet ? right : wrong).push_back(tile.get());
    }
    const engine::Vector3 spot = g->robotColliderObj->transform().position();
    // A wrong move: a wrong tile onto the charging spot or, with none left
    // to reach, a right tile dropped well away from it.
    if (wrongMovesMade() < options().wrongMoves && (!wrong.empty() || !right.empty())) {
        TakeWrongMove();
        if (!wrong.empty()) {
            input.Drag(wrong.front()->transform().position(), spot);
            Did("drag tile " + robot::ChargeTheRobotScript::LabelOf(*wrong.front())->text() +
                " (wrong move)");
        } else {
            const engine::Vector3 from = right.front()->transform().position();
            input.Drag(from, {spot.x + 6.0f, spot.y, 0});
            Did("drag tile " + g->correctAlphabet + " beside the robot (wrong move)");
        }
        input.Wait(PauseFrames);
        return;
    }
    if (right.empty()) return;
    input.Drag(right.front()->transform().position(), spot);
    input.Wait(PauseFrames);
    Did("drag tile " + g->correctAlphabet);
}

}  // namespace autoplay
