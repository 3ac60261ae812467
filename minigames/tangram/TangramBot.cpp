/*
 * Plays the tangram game by dragging pieces. Each Step reads the game's state afresh, chooses one
 * piece that can be pressed, and queues at most one drag followed by a wait. The drag goes to a
 * free slot of the piece's shape or, when a wrong move is due, to another shape's slot or empty
 * space.
 */
#include "minigames/tangram/TangramBot.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/shared/bots/DropSpots.h"

namespace autoplay {
namespace {

// An object without an active collider cannot be picked up or dropped on; for slots this is how
// the bot tells which are free.
bool Pressable(const engine::GameObject& o) {
    const auto* c = o.GetComponent<engine::Collider2D>();
    return c && c->isActiveAndEnabled();
}

}  // namespace

TangramBot::TangramBot(TangramScript& game, BotOptions options) : GameBot(options), _game(game) {}

int TangramBot::progress() const {
    const TangramScript* g = _game.get();
    // Wrong moves count as progress too, although they place no piece.
    return g ? g->ansCount() + wrongMovesMade() : 0;
}

void TangramBot::Step(BotInput& input) {
    TangramScript* game = _game.get();
    if (!game) return;
    // A piece of the batch on the screen (the others wait below it).
    const engine::Rect screen = minigames::ScreenWorldRect();
    engine::GameObject* piece = nullptr;
    for (const auto& p : game->currentList())
        if (p && Pressable(*p) && screen.Contains(p->transform().position().XY())) {
            piece = p.get();
            break;
        }
    if (!piece) return;  // entering, or a drop's animation plays
    const std::string shape = TangramScript::ShapeOf(piece->name());
    // Half the piece's size once picked up (it takes the drag scale).
    const auto* collider = piece->GetComponent<engine::Collider2D>();
    // Converts the current bounds to the size during a drag: 1 unit at scale 0.5 becomes 2 units
    // when objectScale is 1. Without a usable scale, 2 by 2 is assumed.
    const float scale = piece->transform().localScale().x;
    const engine::Vector3 size = collider && scale > 0
                                     ? collider->bounds().size() * (game->objectScale / scale)
                                     : engine::Vector3{2, 2, 0};
    const engine::Vector2 half{size.x / 2, size.y / 2};
    std::vector<const engine::Collider2D*> sameShape;
    for (const auto& s : game->allSlots())
        if (s && Pressable(*s) && TangramScript::ShapeOf(s->name()) == shape)
            sameShape.push_back(s->GetComponent<engine::Collider2D>());
    // True when the piece centred there stays clear of every free slot of its shape.
    const auto clearOfOwnShape = [&](engine::Vector3 at) {
        // Boxes must stay 0.1 apart on at least one axis. With half a width of 1 and a slot
        // starting at x = 3, a centre at 1.8 is clear, while 2 is too close unless y separates
        // them.
        for (const engine::Collider2D* c : sameShape) {
            const engine::Bounds b = c->bounds();
            if (at.x + half.x + 0.1f > b.min.x && at.x - half.x - 0.1f < b.max.x &&
                at.y + half.y + 0.1f > b.min.y && at.y - half.y - 0.1f < b.max.y)
                return false;
        }
        return true;
    };
    engine::GameObject* own = nullptr;
    engine::GameObject* other = nullptr;
    for (const auto& s : game->allSlots()) {
        if (!s || !Pressable(*s)) continue;
        if (TangramScript::ShapeOf(s->name()) == shape) {
            if (!own) own = s.get();
        } else if (!other && clearOfOwnShape(s->transform().position())) {
            other = s.get();
        }
    }
    std::vector<const engine::Collider2D*> avoid;
    for (const auto& s : game->allSlots())
        if (s && Pressable(*s)) avoid.push_back(s->GetComponent<engine::Collider2D>());
    const std::optional<engine::Vector3> spot = FreeSpot(half, avoid);
    const engine::Vector3 press = PressPointOf(*piece);

    // A wrong move is taken only where one can be made.
    if ((other || spot) && TakeWrongMove()) {
        // An odd count prefers the wrong slot and an even one empty space; each falls back on the
        // other. Past this branch, spot is sure to hold a value.
        if (other && (wrongMovesMade() % 2 == 1 || !spot)) {
            input.Drag(press, other->transform().position(), MoveFrames);
            input.Wait(SettleFrames);
            Did("drop " + piece->name() + " onto the slot " + other->name() + " (wrong move)");
            return;
        }
        input.Drag(press, *spot, MoveFrames);
        input.Wait(SettleFrames);
        Did("drop " + piece->name() + " over empty space (wrong move)");
        return;
    }
    if (!own) return;
    input.Drag(press, own->transform().position(), MoveFrames);
    input.Wait(SettleFrames);
    Did("drop " + piece->name() + " onto the slot " + own->name());
}

}  // namespace autoplay
