// The jigsaw-car game on the game screen as content builds it: played to
// the end by its bot on several letters, and hand-made drops for what a
// drop decides (empty space, another pair's slot, several touching slots,
// one pair finished before the other, the last drop and the victory).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "DragGameWorld.h"
#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/SoundLoader.h"
#include "minigames/jigsaw/JigsawBot.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/shared/bots/DropSpots.h"

using namespace engine;

namespace {

class JigsawTest : public drag_games::DragGameTest {
protected:
    // Opens the object slot on the letter and runs until the pieces can be
    // pressed and the tutorial hand is shown.
    JigsawPuzzleScript* Open(const std::string& letter, const std::string& slot) {
        JigsawPuzzleScript* game = OpenGameOf<JigsawPuzzleScript>(letter, slot);
        if (!game) return nullptr;
        _game = game;
        const bool ready = RunUntil(
            [this] {
                for (const auto& p : _game->originalParts())
                    if (!ColliderOn(p.get())) return false;
                return HandInstruction::Instance()->handCount() > 0;
            },
            6.0f);
        EXPECT_TRUE(ready) << "the pieces never became pressable";
        return game;
    }
    GameObject* Piece(const std::string& name) const {
        for (const auto& p : _game->originalParts())
            if (p && p->name() == name) return p.get();
        return nullptr;
    }
    GameObject* PieceOfKind(bool alphabet, int index) const {
        for (const auto& p : _game->originalParts())
            if (p && JigsawPuzzleScript::IsAlphabetPiece(*p) == alphabet && index-- == 0)
                return p.get();
        return nullptr;
    }
    // Drags the piece so that its pivot ends at `to`, and lets the release land.
    void DropAt(GameObject& piece, Vector3 to) { DragTo(autoplay::PressPointOf(piece), to); }
    void DropInSlot(GameObject& piece) {
        DropAt(piece, _game->SlotOf(piece)->transform().position());
    }
    // Runs until no drop animation plays (every remaining piece pressable again).
    bool Settle() {
        return RunUntil(
            [this] {
                for (const auto& p : _game->originalParts())
                    if (!ColliderOn(p.get())) return false;
                return true;
            },
            3.0f);
    }
    std::string LetterClip() const {
        auto c = SoundLoader::Instance()->GetAlphabetClip(_game->currentGameAlphabet()[0]);
        return c ? c->name() : "";
    }
    std::string ObjectClip() const {
        auto c = SoundLoader::Instance()->GetObjectClip(_game->currentGameAlphabet()[0], 1);
        return c ? c->name() : "";
    }
    const std::string& CarState() const { return _game->carAnim->currentStateName(); }

    JigsawPuzzleScript* _game = nullptr;
};

struct PlayCase {
    const char* letter;  // the letter the game screen is opened on
    const char* slot;    // the object slot (the small one takes the small letter)
    int wrongMoves;
    char jigsaw;  // the jigsaw that must be picked
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.slot << " on " << c.letter << " with " << c.wrongMoves << " wrong moves";
}

class JigsawPlay : public JigsawTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(JigsawPlay, TheBotPlaysItToTheEnd) {
    const PlayCase c = GetParam();
    JigsawPuzzleScript* game = Open(c.letter, c.slot);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->jigsawObjects(), nullptr);
    EXPECT_EQ(game->jigsawObjects()->name().rfind(std::string("Jigsaw_") + c.jigsaw, 0), 0u);
    const Ref<JigsawPuzzleScript> alive(*game);
    // The pieces as they are now, before placing takes them off the list.
    const std::vector<Ref<GameObject>> pieces = game->originalParts();
    ASSERT_EQ(pieces.size(), 4u);

    bots->bot = std::make_unique<autoplay::JigsawBot>(*game, autoplay::BotOptions{c.wrongMoves});
    ASSERT_TRUE(RunUntil([&] { return effects->Count("victory_1") > 0; }, 40.0f))
        << "last: " << bots->bot->lastAction();
    const float victoryAt = Time::time();
    ASSERT_TRUE(alive);

    EXPECT_EQ(game->alphabetAnswerCount(), 2);
    EXPECT_EQ(game->objectAnswerCount(), 2);
    EXPECT_TRUE(game->originalParts().empty());
    // Every piece went into its own slot at full size; the pairs gave way to
    // their finished pictures, and the slots and outlines are gone.
    for (const auto& p : pieces) {
        ASSERT_TRUE(p);
        GameObject* slot = game->SlotOf(*p);
        ASSERT_NE(slot, nullptr) << p->name();
        EXPECT_LT((p->transform().position() - slot->transform().position()).Magnitude(), 1e-3f)
            << p->name();
        EXPECT_NEAR(p->transform().localScale().x, 1, 1e-4f) << p->name();
        EXPECT_FALSE(p->activeSelf()) << p->name();
        EXPECT_FALSE(slot->activeSelf()) << p->name();
    }
    for (const auto& f : game->finalImages()) EXPECT_TRUE(f->activeSelf()) << f->name();
    for (const auto& d : game->dottedImages()) EXPECT_FALSE(d->activeSelf()) << d->name();

    EXPECT_EQ(effects->Count("car_enter"), 1);
    EXPECT_EQ(effects->Count("car_exit"), 1);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(effects->Count(LetterClip()), 1) << LetterClip();
    EXPECT_EQ(effects->Count(ObjectClip()), 1) << ObjectClip();
    // One at every pick-up, and at least one for the slot of each right drop.
    EXPECT_GE(effects->Count("jigsaw_clickanddrop"), 4 + c.wrongMoves + 4);
    EXPECT_EQ(CarState(), JigsawPuzzleScript::movingAnim);

    // The completion routine starts once: 3.5 s after the victory the next
    // slot (the first of the sequence) is asked for, and only once.
    GameScreenHandler* screen = GameScreenHandler::Instance();
    ASSERT_EQ(screen->currentGame(), 0);
    ASSERT_TRUE(RunUntil([&] { return screen->currentGame() != 0; }, 5.0f));
    EXPECT_NEAR(Time::time() - victoryAt, GameScreenHandler::CompletionDelay, 0.05f);
    EXPECT_EQ(screen->currentGame(), 1);
    RunFor(1.5f);
    EXPECT_EQ(screen->currentGame(), 1);
    EXPECT_FALSE(alive) << "the finished game is destroyed behind the panel";
}

INSTANTIATE_TEST_SUITE_P(Letters, JigsawPlay,
                         testing::Values(PlayCase{"E", "UpperObjectGame_0", 2, 'E'},
                                         PlayCase{"W", "UpperObjectGame_0", 1, 'W'},
                                         PlayCase{"M", "LowerObjectGame_0", 3, 'M'},
                                         PlayCase{"I", "LowerObjectGame_0", 0, 'I'},
                                         PlayCase{"A", "UpperObjectGame_0", 0, 'A'}));

struct WrongCase {
    const char* what;
    bool overEmptySpace;  // else onto a slot of the object pair
};
void PrintTo(const WrongCase& c, std::ostream* os) {
    *os << c.what;
}

class JigsawWrongDrop : public JigsawTest, public testing::WithParamInterface<WrongCase> {};

TEST_P(JigsawWrongDrop, ShrinksShakesAndFliesBack) {
    const WrongCase c = GetParam();
    JigsawPuzzleScript* game = Open("E", "UpperObjectGame_0");
    ASSERT_NE(game, nullptr);
    GameObject* piece = Piece("alphabet_lower");
    ASSERT_NE(piece, nullptr);
    const Vector3 home = piece->transform().position();
    Vector3 target;
    if (c.overEmptySpace) {
        std::vector<const Collider2D*> slots;
        for (const auto& s : game->fadedParts()) slots.push_back(s->GetComponent<Collider2D>());
        const Vector3 size = piece->GetComponent<Collider2D>()->bounds().size();
        auto spot = autoplay::FreeSpot({size.x / 1.4f, size.y / 1.4f}, slots);
        ASSERT_TRUE(spot);
        target = *spot;
    } else {
        target = PieceOfKind(false, 0)
                     ? game->SlotOf(*PieceOfKind(false, 0))->transform().position()
                     : Vector3{};
    }
    finger->Press(autoplay::PressPointOf(*piece));
    RunFor(0.15f);
    finger->MoveTo(target);
    // The slots the piece touches as it is let go; never its own.
    int touched = 0;
    for (const auto& s : game->fadedParts()) {
        if (!s->GetComponent<Collider2D>()->IsTouching(*piece->GetComponent<Collider2D>()))
            continue;
        EXPECT_NE(s.get(), game->SlotOf(*piece));
        ++touched;
    }
    EXPECT_EQ(touched == 0, c.overEmptySpace);
    finger->Release();

    // The first drag hid the tutorial hand; one click at the pick-up, one
    // for every slot touched.
    EXPECT_FALSE(HandInstruction::Instance()->GetHand(game->instructionKey()).MObject);
    EXPECT_EQ(effects->Count("jigsaw_clickanddrop"), 1 + touched);
    EXPECT_EQ(effects->Count("try_again"), 1);
    EXPECT_EQ(CarState(), JigsawPuzzleScript::wrongAnim);
    EXPECT_NEAR(piece->transform().localScale().x, JigsawPuzzleScript::RestScale, 1e-4f);
    for (const auto& p : game->originalParts()) EXPECT_FALSE(ColliderOn(p.get())) << p->name();

    ASSERT_TRUE(Settle());
    EXPECT_LT((piece->transform().position() - home).Magnitude(), 1e-3f);
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->sortingOrder(), JigsawPuzzleScript::RestOrder);
    EXPECT_EQ(game->alphabetAnswerCount() + game->objectAnswerCount(), 0);
    EXPECT_EQ(game->originalParts().size(), 4u);
    RunFor(1.0f);
    EXPECT_EQ(CarState(), JigsawPuzzleScript::idleAnim) << "the wrong state returns to idle";
}

INSTANTIATE_TEST_SUITE_P(Drops, JigsawWrongDrop,
                         testing::Values(WrongCase{"over empty space", true},
                                         WrongCase{"onto a slot of the other pair", false}));

// A piece cut from a letter may be hollow (the top of an A is a "Λ"): a
// finger pressing between its strokes, inside its outline's hull, picks it
// up, as a child expects; a press far outside picks up nothing.
class JigsawHollow : public JigsawTest, public testing::WithParamInterface<const char*> {};

TEST_P(JigsawHollow, APressInsideAPiecesHullPicksItUp) {
    ASSERT_NE(Open(GetParam(), "UpperObjectGame_0"), nullptr);
    RunFor(1.0f);
    int hollowPresses = 0;
    for (const auto& p : _game->originalParts()) {
        const auto* collider = p->GetComponent<Collider2D>();
        const std::vector<Vector2> hull = collider->PointerHull();
        ASSERT_GE(hull.size(), 3u) << p->name();
        // A point inside the hull, off the ink and well away from it (nothing
        // else under it): where a child presses between the strokes.
        const Bounds box = collider->bounds();
        std::optional<Vector3> hollow;
        for (int i = 1; i < 20 && !hollow; ++i)
            for (int j = 1; j < 20 && !hollow; ++j) {
                const Vector2 q{box.min.x + (box.max.x - box.min.x) * i / 20,
                                box.min.y + (box.max.y - box.min.y) * j / 20};
                if (collider->OverlapPointerArea(q) && collider->DistanceToOutline(q) > 0.3f &&
                    Physics2D::OverlapPointAll(q).empty())
                    hollow = Vector3{q.x, q.y, 0};
            }
        if (!hollow) continue;  // a solid piece
        ++hollowPresses;
        auto* drag = p->GetComponent<DragDropHandler>();
        finger->Press(*hollow);
        EXPECT_TRUE(drag->isTouched()) << p->name() << " missed a press between its strokes";
        finger->Release();
        RunFor(0.3f);
    }
    EXPECT_GT(hollowPresses, 0) << GetParam() << " has no hollow piece";
    // Far from every piece nothing is picked up.
    finger->Press({0, -6.5f, 0});
    for (const auto& p : _game->originalParts())
        EXPECT_FALSE(p->GetComponent<DragDropHandler>()->isTouched()) << p->name();
    finger->Release();
}

INSTANTIATE_TEST_SUITE_P(Letters, JigsawHollow, testing::Values("A", "V", "M"));

TEST_F(JigsawTest, TheMatchingSlotWinsAfterANonMatchingOneThatTouchesFirst) {
    JigsawPuzzleScript* game = Open("W", "UpperObjectGame_0");
    ASSERT_NE(game, nullptr);
    GameObject* lower = Piece("alphabet_lower");
    GameObject* upperSlot = game->SlotOf(*Piece("alphabet_upper"));
    ASSERT_TRUE(lower && upperSlot);
    // The upper slot comes first in the walk and touches the lower piece
    // along the cut when that lies in its own slot.
    ASSERT_EQ(game->fadedParts().front().get(), upperSlot);
    finger->Press(autoplay::PressPointOf(*lower));
    RunFor(0.15f);
    finger->MoveTo(game->SlotOf(*lower)->transform().position());
    ASSERT_TRUE(
        lower->GetComponent<Collider2D>()->IsTouching(*upperSlot->GetComponent<Collider2D>()));
    finger->Release();

    EXPECT_EQ(effects->Count("jigsaw_clickanddrop"), 3);  // pick-up, upper slot, own slot
    EXPECT_EQ(effects->Count("try_again"), 0);
    EXPECT_EQ(CarState(), JigsawPuzzleScript::happyAnim);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game->alphabetAnswerCount(), 1);
    EXPECT_NEAR(lower->transform().localScale().x, 1, 1e-4f);
    EXPECT_EQ(lower->GetComponent<SpriteRenderer>()->sortingOrder(), JigsawPuzzleScript::RestOrder);
    EXPECT_FALSE(game->SlotOf(*lower)->activeSelf());
    EXPECT_GE(CountRoots("Star"), 1);
}

TEST_F(JigsawTest, EachPairShowsItsOwnPictureThenTheLastDropSendsTheCarOff) {
    JigsawPuzzleScript* game = Open("i", "LowerObjectGame_0");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->currentGameAlphabet(), "i");
    const Ref<GameObject> upper(Piece("alphabet_upper")), lower(Piece("alphabet_lower"));
    const Ref<GameObject> first(PieceOfKind(false, 0)), second(PieceOfKind(false, 1));
    ASSERT_TRUE(upper && lower && first && second);

    // The letter pair first: only the letter's picture, only its name.
    DropInSlot(*upper);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(game->finalImages()[0]->activeSelf());
    DropInSlot(*lower);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game->alphabetAnswerCount(), 2);
    EXPECT_TRUE(game->finalImages()[0]->activeSelf());
    EXPECT_FALSE(game->finalImages()[1]->activeSelf());
    EXPECT_FALSE(upper->activeSelf());
    EXPECT_FALSE(lower->activeSelf());
    EXPECT_EQ(effects->Count(LetterClip()), 1);
    EXPECT_EQ(effects->Count(ObjectClip()), 0);
    EXPECT_TRUE(ColliderOn(first.get()) && ColliderOn(second.get())) << "the game goes on";
    EXPECT_NEAR(game->car->transform().position().x, JigsawPuzzleScript::CarStopX, 1e-3f);

    // The object pair: its clip and "car_exit" in the same frame, the stars
    // two seconds later, all on screen.
    DropInSlot(*first);
    ASSERT_TRUE(Settle());
    DropInSlot(*second);
    ASSERT_TRUE(RunUntil([&] { return effects->Count("car_exit") > 0; }, 3.0f));
    EXPECT_EQ(effects->Count(ObjectClip()), 1);
    EXPECT_TRUE(game->finalImages()[1]->activeSelf());
    for (const auto& d : game->dottedImages()) EXPECT_FALSE(d->activeSelf());
    EXPECT_EQ(CarState(), JigsawPuzzleScript::movingAnim);
    RunFor(1.9f);
    EXPECT_EQ(effects->Count("victory_1"), 0);
    EXPECT_GT(game->car->transform().position().x, JigsawPuzzleScript::CarStopX);
    RunFor(0.2f);
    EXPECT_EQ(effects->Count("victory_1"), 1);
    const Rect screen = minigames::ScreenWorldRect();
    int stars = 0;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root || root->isDestroyRequested() || root->name().rfind("Star", 0) != 0) continue;
        ++stars;
        EXPECT_TRUE(screen.Contains(root->transform().position().XY()))
            << root->transform().position();
    }
    EXPECT_EQ(stars, 20) << "the placement stars have faded; the shower's twenty remain";
    const Ref<GameObject> car(*game->car);
    RunFor(4.0f);
    ASSERT_TRUE(car) << "the game is still there while the next slot waits";
    EXPECT_NEAR(car->transform().position().x, JigsawPuzzleScript::CarExitX, 1e-3f);
}

}  // namespace
