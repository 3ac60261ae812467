/*
 * Plays the game one drag at a time, reading the state afresh on each Step instead of relying on
 * what earlier drags should have done. A Step does nothing until the pictures are shown and at
 * rest, and nothing once the victory has started or two pictures are placed. Wrong moves still
 * owed come first, then correct pictures.
 */
#include "minigames/boat/BoatBot.h"

#include <string>
#include <vector>

#include "common/DragDropHandler.h"
#include "minigames/boat/BoatGame_CorrectImage.h"
#include "minigames/boat/BoatGame_OtherImage.h"
#include "minigames/shared/bots/DropSpots.h"

namespace autoplay {

BoatBot::BoatBot(boat::BoatGame_GameManager& game, BotOptions options)
    : GameBot(options), _game(game) {}

int BoatBot::progress() const {
    const boat::BoatGame_GameManager* g = _game.get();
    // _placed dates from the last Step that got past its opening test, so a picture that lands
    // later is counted one Step on.
    return g ? _placed + g->wrongDrops() + g->completionsStarted() : 0;
}

void BoatBot::Step(BotInput& input) {
    boat::BoatGame_GameManager* g = _game.get();
    if (!g || !g->picturesShown() || g->completionsStarted() > 0 || !g->spawnedImage) return;
    engine::GameObject& set = *g->spawnedImage;
    _placed = 0;
    if (g->boat)
        for (engine::Transform* c : g->boat->transform().children())
            if (auto* image = c->gameObject().GetComponent<boat::BoatGame_CorrectImage>())
                _placed += image->isRightPos;
    if (_placed >= 2) return;

    // The pictures a finger can drag now; every draggable one must be at
    // rest (scale 2 once back home). One that lost its drag component (put
    // aside by the game) is left alone.
    std::vector<engine::GameObject*> correct, other;
    for (engine::Transform* c : set.transform().children()) {
        engine::GameObject& p = c->gameObject();
        auto* image = p.GetComponent<boat::BoatGame_CorrectImage>();
        const bool isOther = p.GetComponent<boat::BoatGame_OtherImage>() != nullptr;
        if ((!image || !image->enabled()) && !isOther) continue;  // the hand's copy
        const auto* drag = p.GetComponent<DragDropHandler>();
        if (!drag || !drag->enabled()) continue;
        // One picture still changing size holds up the whole Step, not just itself. The limit is a
        // little under 2 to allow for rounding.
        if (p.transform().localScale().x < 1.99f) return;
        if (!BotInput::CanPress(PressPointOf(p))) continue;
        (isOther ? other : correct).push_back(&p);
    }
    const int spot = boat::BoatGame_CorrectImage::pos1Fill ? 1 : 0;
    // With nothing to drag, the owed wrong move is not used up but waits for a later Step.
    if (wrongMovesMade() < options().wrongMoves && (!other.empty() || !correct.empty())) {
        // A wrong move: another picture onto the boat or, with none left to
        // reach, a right picture dropped well away from both spots.
        TakeWrongMove();
        if (!other.empty()) {
            input.Drag(PressPointOf(*other.front()), g->SpotPosition(spot));
            Did("drag " + other.front()->name() + " onto the boat (wrong move)");
        } else {
            engine::GameObject& p = *correct.front();
            const engine::Vector3 from = PressPointOf(p);
            // The first offset that fits is taken: from (-2.8, 1.9) the first try is (-2.8, 4.9),
            // about 8.2 from the nearer spot at (-2, -3.3). If none fits, the drag ends where it
            // began.
            engine::Vector3 to = from;
            for (const engine::Vector3 step :
                 {engine::Vector3{0, 3, 0}, engine::Vector3{0, -3, 0}, engine::Vector3{4, 0, 0},
                  engine::Vector3{-4, 0, 0}}) {
                const engine::Vector3 at = from + step;
                const float clear = boat::BoatGame_CorrectImage::SnapDistance + 1.0f;
                if (BotInput::CanPress(at) &&
                    engine::Vector3::Distance(at, g->SpotPosition(0)) > clear &&
                    engine::Vector3::Distance(at, g->SpotPosition(1)) > clear) {
                    to = at;
                    break;
                }
            }
            input.Drag(from, to);
            Did("drag " + p.name() + " away from the boat (wrong move)");
        }
        input.Wait(PauseFrames);
        return;
    }
    if (correct.empty()) return;
    // Only one picture goes per Step; the next Step reads pos1Fill again to choose its spot.
    input.Drag(PressPointOf(*correct.front()), g->SpotPosition(spot));
    input.Wait(PauseFrames);
    Did("drag " + correct.front()->name() + " to spot " + std::to_string(spot));
}

}  // namespace autoplay
