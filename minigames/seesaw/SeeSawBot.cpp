/*
 * Makes at most one drag per step. A step takes the first letter with an active collider, looks
 * for a cup that suits its label, and drops it there or, when a wrong move is due, into another
 * cup or over empty space. Letters, cups and the answer count are read afresh from the game each
 * time.
 */
#include "minigames/seesaw/SeeSawBot.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "minigames/shared/bots/DropSpots.h"

namespace autoplay {
namespace {

bool Pressable(const engine::GameObject& o) {
    const auto* c = o.GetComponent<engine::Collider2D>();
    return c && c->isActiveAndEnabled();
}

// Where a letter dropped into the cup lands well inside it.
engine::Vector3 CupCentre(const engine::GameObject& cup) {
    const auto* c = cup.GetComponent<engine::Collider2D>();
    // The template sets a cup's box 0.25 above the cup's origin, so the bounds centre is not the
    // transform position.
    return c ? c->bounds().center() : cup.transform().position();
}

}  // namespace

SeeSawBot::SeeSawBot(SeeSawScript& game, BotOptions options) : GameBot(options), _game(game) {}

// Gives 0 once the game is gone, as no last value is kept.
int SeeSawBot::progress() const {
    const SeeSawScript* g = _game.get();
    return g ? g->answerCount() + wrongMovesMade() : 0;
}

void SeeSawBot::Step(BotInput& input) {
    SeeSawScript* game = _game.get();
    if (!game) return;
    engine::GameObject* letter = nullptr;
    for (const auto& l : game->currentAlphabets())
        if (l && Pressable(*l)) {
            letter = l.get();
            break;
        }
    if (!letter) return;  // entering, or a drop's animation plays
    const engine::ui::Text* label = SeeSawScript::LabelOf(*letter);
    const std::string text = label ? label->text() : std::string();
    const bool sidesDecided = game->answerCount() > 0;
    const engine::Vector3 press = letter->transform().position();

    engine::GameObject* own = nullptr;
    engine::GameObject* other = nullptr;
    for (const auto& cup : game->currentCups()) {
        if (!cup) continue;
        // Before the first answer every cup suits, so own is the first one and other stays null.
        // Afterwards a cup suits only if its name equals the letter's label.
        if (!sidesDecided || cup->name() == text) {
            if (!own) own = cup.get();
        } else if (!other) {
            other = cup.get();
        }
    }

    if (TakeWrongMove()) {
        // An even count picks the other case's cup. An odd count, or no such cup, as before the
        // first answer, goes over empty space.
        if (other && wrongMovesMade() % 2 == 0) {
            input.Drag(press, CupCentre(*other), MoveFrames);
            input.Wait(SettleFrames);
            Did("drop " + text + " into a cup of the other case (wrong move)");
            return;
        }
        std::vector<const engine::Collider2D*> cups;
        for (const auto& cup : game->allCups())
            if (cup) cups.push_back(cup->GetComponent<engine::Collider2D>());
        const auto* collider = letter->GetComponent<engine::Collider2D>();
        const engine::Vector3 size =
            collider ? collider->bounds().size() : engine::Vector3{2, 2, 0};
        // FreeSpot is given half sizes: the 2 by 2 fallback becomes 1 and 1.
        if (auto spot = FreeSpot({size.x / 2, size.y / 2}, cups)) {
            input.Drag(press, *spot, MoveFrames);
            input.Wait(SettleFrames);
            Did("drop " + text + " over empty space (wrong move)");
            return;
        }
    }
    // With no suitable cup the step ends without a drag.
    if (!own) return;
    input.Drag(press, CupCentre(*own), MoveFrames);
    input.Wait(SettleFrames);
    Did("drop " + text + " into the cup " + own->name());
}

}  // namespace autoplay
