/*
 * Plays by tapping at most one ball per step. Step reads the manager and nozzle to decide which
 * tag is due, and TapBall finds a ball with that tag; when none can be hit cleanly the step does
 * nothing and the choice is left to a later one.
 */
#include "minigames/balls/BallsBot.h"

#include <string>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "minigames/balls/PopTheballs_Nozzle.h"
#include "minigames/shared/VictoryAnim.h"

namespace autoplay {

BallsBot::BallsBot(balls::PopTheballs_GameManager& manager, BotOptions options)
    : GameBot(options), _manager(manager) {}

// A manager that is gone counts as no progress.
int BallsBot::progress() const {
    const balls::PopTheballs_GameManager* m = _manager.get();
    return m ? m->popped() + (m->victoryStarted() ? 1 : 0) : 0;
}

// Needs a live manager, which Step has checked before calling.
bool BallsBot::TapBall(BotInput& input, const char* tag, const char* what) {
    balls::PopTheballs_Nozzle* nozzle = _manager->nozzle.get();
    if (!nozzle) return false;
    const engine::Rect screen = minigames::ScreenWorldRect();
    for (const auto& ball : nozzle->_allBalls) {
        if (!ball || ball->isDestroyRequested() || !ball->CompareTag(tag)) continue;
        engine::Vector3 at = ball->transform().position();
        // Leads the ball by one and a half frames at 60 per second: at speed 5 that is 0.125
        // units.
        if (const auto* body = ball->GetComponent<engine::Rigidbody2D>()) {
            const engine::Vector2 v = body->velocity();
            at.x += v.x * 1.5f / 60.0f;
            at.y += v.y * 1.5f / 60.0f;
        }
        if (at.x < screen.x + 0.5f || at.x > screen.xMax() - 0.5f || at.y < screen.y + 0.5f ||
            at.y > screen.yMax() - 0.5f)
            continue;
        // Exactly one collider must lie at the point: two or more mean an overlap, none a miss.
        if (engine::Physics2D::OverlapPointAll(at.XY()).size() != 1) continue;
        input.Tap(at);
        input.Wait(PauseFrames);
        Did(std::string("tap ") + what + " " + ball->name());
        return true;
    }
    return false;
}

void BallsBot::Step(BotInput& input) {
    balls::PopTheballs_GameManager* m = _manager.get();
    balls::PopTheballs_Nozzle* nozzle = m ? m->nozzle.get() : nullptr;
    if (!nozzle || m->victoryStarted() || !nozzle->instructionShown()) return;
    // Letter balls wait until the owed wrong moves are made, and a move is counted only when a tap
    // was really sent.
    if (wrongMovesMade() < options().wrongMoves) {
        if (TapBall(input, balls::UndestroyableTag, "distractor ball (wrong move)"))
            TakeWrongMove();
        return;
    }
    TapBall(input, balls::DestroyableTag, "letter ball");
}

}  // namespace autoplay
