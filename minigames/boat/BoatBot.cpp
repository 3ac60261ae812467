#include "minigames/boat/BoatBot.h"

#include "common/DragDropHandler.h"
#include "minigames/boat/BoatGame_CorrectImage.h"
#include "minigames/boat/BoatGame_OtherImage.h"
#include "minigames/shared/bots/DropSpots.h"

namespace autoplay {

BoatBot::BoatBot(boat::BoatGame_GameManager& game, BotOptions options)
    : GameBot(options), _game(game) {}

int BoatBot::progress() const {
    const boat::BoatGame_GameManager* g = _game.get();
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

    // Every picture must be draggable and at rest (scale 2 once back home).
    std::vector<engine::GameObject*> correct, other;
    for (engine::Transform* c : set.transform().children()) {
        engine::GameObject& p = c->gameObject();
        auto* image = p.GetComponent<boat::BoatGame_CorrectImage>();
        const bool isOther = p.GetComponent<boat::BoatGame_OtherImage>() != nullptr;
        if ((!image || !image->enabled()) && !isOther) continue;  // the hand's copy
        if (!p.GetComponent<DragDropHandler>() || p.transform().localScale().x < 1.99f) return;
        (isOther ? other : correct).push_back(&p);
    }
    const bool wrongMove = wrongMovesMade() < options().wrongMoves;
    engine::GameObject* piece = wrongMove ? (other.empty() ? nullptr : other.front())
                                          : (correct.empty() ? nullptr : correct.front());
    if (!piece) return;
    const int spot = boat::BoatGame_CorrectImage::pos1Fill ? 1 : 0;
    if (wrongMove) TakeWrongMove();
    input.Drag(PressPointOf(*piece), g->SpotPosition(spot));
    input.Wait(PauseFrames);
    Did("drag " + piece->name() +
        (wrongMove ? " onto the boat (wrong move)" : " to spot " + std::to_string(spot)));
}

}  // namespace autoplay
