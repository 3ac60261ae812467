#include "minigames/jigsaw/JigsawBot.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "minigames/shared/bots/DropSpots.h"

namespace autoplay {
namespace {

bool Pressable(const engine::GameObject& piece) {
    const auto* c = piece.GetComponent<engine::Collider2D>();
    return c && c->isActiveAndEnabled();
}

}  // namespace

JigsawBot::JigsawBot(JigsawPuzzleScript& game, BotOptions options)
    : GameBot(options), _game(game) {}

int JigsawBot::progress() const {
    const JigsawPuzzleScript* g = _game.get();
    if (!g) return 0;
    return g->alphabetAnswerCount() + g->objectAnswerCount() + wrongMovesMade();
}

void JigsawBot::Step(BotInput& input) {
    JigsawPuzzleScript* game = _game.get();
    if (!game) return;
    engine::GameObject* piece = nullptr;
    for (const auto& p : game->originalParts())
        if (p && Pressable(*p)) {
            piece = p.get();
            break;
        }
    if (!piece) return;  // entering, or a drop's animation plays
    engine::GameObject* slot = game->SlotOf(*piece);
    if (!slot) return;
    // The game puts the piece's pivot under the finger, so the finger drops
    // where the pivot belongs.
    const engine::Vector3 press = PressPointOf(*piece);

    if (TakeWrongMove()) {
        // Odd wrong moves over empty space, even ones onto the other pair's slot.
        if (wrongMovesMade() % 2 == 1) {
            std::vector<const engine::Collider2D*> slots;
            for (const auto& s : game->fadedParts())
                if (s) slots.push_back(s->GetComponent<engine::Collider2D>());
            // The piece is dragged at full size; its collider box now is at rest size.
            const auto* collider = piece->GetComponent<engine::Collider2D>();
            engine::Vector3 size = collider ? collider->bounds().size() : engine::Vector3{2, 2, 0};
            const float grow = JigsawPuzzleScript::PlacedScale / piece->transform().localScale().x;
            if (auto spot = FreeSpot({size.x * grow / 2, size.y * grow / 2}, slots)) {
                input.Drag(press, *spot, MoveFrames);
                input.Wait(SettleFrames);
                Did("drop " + piece->name() + " over empty space (wrong move)");
                return;
            }
        }
        for (const auto& s : game->fadedParts()) {
            if (!s || !s->activeInHierarchy()) continue;
            if (JigsawPuzzleScript::IsAlphabetPiece(*s) ==
                JigsawPuzzleScript::IsAlphabetPiece(*piece))
                continue;
            input.Drag(press, s->transform().position(), MoveFrames);
            input.Wait(SettleFrames);
            Did("drop " + piece->name() + " onto the slot " + s->name() + " (wrong move)");
            return;
        }
    }
    input.Drag(press, slot->transform().position(), MoveFrames);
    input.Wait(SettleFrames);
    Did("drop " + piece->name() + " onto its slot");
}

}  // namespace autoplay
