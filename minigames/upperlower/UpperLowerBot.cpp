/*
 * Turns the sorting game's current state into at most one drag per step. Step takes the first
 * remaining item whose collider is active, compares its label text with the targets' labels, then
 * queues a drag and a short pause on the input. A wrong move that is owed goes before the correct
 * drop. The game is held through a Ref, which Step and progress both test for null before use.
 */
#include "minigames/upperlower/UpperLowerBot.h"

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

engine::Vector3 Centre(const engine::GameObject& o) {
    const auto* c = o.GetComponent<engine::Collider2D>();
    // The collider's middle can differ from the object's position: a basket's box is offset 0.3
    // upwards.
    return c ? c->bounds().center() : o.transform().position();
}

}  // namespace

UpperLowerBot::UpperLowerBot(SortUpperAndLowerScript& game, BotOptions options)
    : GameBot(options), _game(game) {}

int UpperLowerBot::progress() const {
    const SortUpperAndLowerScript* g = _game.get();
    return g ? g->answerCount() + wrongMovesMade() : 0;
}

void UpperLowerBot::Step(BotInput& input) {
    SortUpperAndLowerScript* game = _game.get();
    if (!game) return;
    engine::GameObject* item = nullptr;
    for (const auto& o : game->remaining())
        if (o && Pressable(*o)) {
            item = o.get();
            break;
        }
    if (!item) return;  // entering, or a drop's animation plays
    const engine::ui::Text* label = SortUpperAndLowerScript::LabelOf(*item);
    const std::string text = label ? label->text() : std::string();
    engine::GameObject* own = nullptr;
    engine::GameObject* other = nullptr;
    for (const auto& t : game->targets()) {
        if (!t) continue;
        // Only an exact text match makes a target the item's own. A target without a label counts
        // as the other one, and the last match wins.
        const engine::ui::Text* tl = SortUpperAndLowerScript::TargetLabelOf(*t);
        (tl && tl->text() == text ? own : other) = t.get();
    }
    const engine::Vector3 press = PressPointOf(*item);

    if (TakeWrongMove()) {
        // Odd counts use the other target; even counts, or a missing other target, go on to the
        // empty-space drop.
        if (other && wrongMovesMade() % 2 == 1) {
            input.Drag(press, Centre(*other), MoveFrames);
            input.Wait(SettleFrames);
            Did("drop " + text + " into the other target (wrong move)");
            return;
        }
        std::vector<const engine::Collider2D*> avoid;
        for (const auto& t : game->targets())
            if (t) avoid.push_back(t->GetComponent<engine::Collider2D>());
        const auto* collider = item->GetComponent<engine::Collider2D>();
        const engine::Vector3 size =
            collider ? collider->bounds().size() : engine::Vector3{2, 2, 0};
        // FreeSpot is given half extents, so a 2 by 2 card passes {1, 1}. When no spot is found,
        // the step falls through to the correct drop.
        if (auto spot = FreeSpot({size.x / 2, size.y / 2}, avoid)) {
            input.Drag(press, *spot, MoveFrames);
            input.Wait(SettleFrames);
            Did("drop " + text + " over empty space (wrong move)");
            return;
        }
    }
    if (!own) return;
    input.Drag(press, Centre(*own), MoveFrames);
    input.Wait(SettleFrames);
    Did("drop " + text + " into its target");
}

}  // namespace autoplay
