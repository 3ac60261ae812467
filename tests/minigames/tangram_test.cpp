// The tangram letter game on the game screen as content builds it: played
// to the end by its bot on several letters (wrong moves mixed in, small
// letters included), the batches of three and the tutorial hand, pieces of
// one shape taking each other's slots, wrong drops; and the tangram table's
// checks on bad tables.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "DragGameWorld.h"
#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/SoundLoader.h"
#include "minigames/shared/bots/DropSpots.h"
#include "minigames/tangram/TangramBot.h"
#include "minigames/tangram/TangramGame.h"
#include "minigames/tangram/TangramLoader.h"
#include "minigames/tangram/TangramScript.h"
#include "minigames/tangram/TangramTable.h"
#include "services/PlayerPrefsHandler.h"

using namespace engine;

namespace {

// The fixture keeps the game under test in `_game`, which only `Open` fills in. `OnScreen`, `Slot`
// and `Hand` read through it unchecked, so a test may call them only after `Open` has returned a
// game.
class TangramTest : public drag_games::DragGameTest {
protected:
    // Opens an object slot on the letter in the case given (the capital's
    // slot for a capital) and runs until the first batch can be pressed.
    TangramScript* Open(const std::string& letter, bool untilPressable = true) {
        // The letter's case picks the slot, while `OpenGame` is given the capital either way: "b"
        // opens "B" with the lower slot, "R" opens "R" with the upper one.
        const bool capital = std::isupper(static_cast<unsigned char>(letter[0]));
        OpenGame(std::string(1, static_cast<char>(std::toupper(letter[0]))),
                 capital ? "UpperObjectGame_0" : "LowerObjectGame_0");
        // An EXPECT, because gtest's ASSERT macros return void and cannot stand in a function that
        // returns a pointer.
        EXPECT_TRUE(KeepVariantsWith<TangramLoader>());
        GameScreenHandler::CurrentLetter = letter;  // before the slot's game starts
        // The result is not looked at: if no game turns up within 3 s, `_game` stays null and is
        // returned, so callers must check for null first.
        RunUntil(
            [&] {
                _game = InGame<TangramScript>();
                return _game != nullptr;
            },
            3.0f);
        Step();  // its first frame
        // With `untilPressable` false the entry is still to come on return, which lets a test see
        // the pieces before their colliders go on.
        if (_game && untilPressable) {
            EXPECT_TRUE(RunUntil([this] { return OnScreen() != nullptr; }, 5.0f));
        }
        return _game;
    }
    // A piece of the current batch that can be pressed (of the shape, when given).
    GameObject* OnScreen(const std::string& shape = {}) const {
        // An enabled collider does not prove that a piece has come in: once the first entry ends,
        // pieces still waiting have theirs on too, and the list holds those as well. The height
        // above -7 tells them apart. Null entries are skipped.
        for (const auto& p : _game->currentList())
            if (p && ColliderOn(p.get()) && p->transform().position().y > -7 &&
                (shape.empty() || TangramScript::ShapeOf(p->name()) == shape))
                return p.get();
        return nullptr;
    }
    // A piece and its own slot carry the same name, so passing a piece's name gives the slot it
    // was cut for. Null when no slot has the name.
    GameObject* Slot(const std::string& name) const {
        for (const auto& s : _game->allSlots())
            if (s->name() == name) return s.get();
        return nullptr;
    }
    // The alpha serves the tests as the sign of a filled slot: 0 while it is free, 1 once a piece
    // has been dropped into it.
    static float SlotAlpha(const GameObject& slot) {
        return slot.GetComponent<SpriteRenderer>()->color().a;
    }
    // The name under which `effects` counts the letter's sound. It follows `CurrentLetter`, so it
    // must be read before that changes; it is empty when there is no clip.
    std::string LetterClip() const {
        auto c = SoundLoader::Instance()->GetAlphabetClip(GameScreenHandler::CurrentLetter[0]);
        return c ? c->name() : "";
    }
    // Null when no hand is registered under the game's key, which is how the tests see that the
    // tutorial has ended.
    GameObject* Hand() const {
        return HandInstruction::Instance()->GetHand(_game->instructionKey()).MObject.get();
    }

    // Not owned. The scene can destroy the game during a long run, so the play test holds a `Ref`
    // beside it.
    TangramScript* _game = nullptr;
};

struct PlayCase {
    const char* letter;
    // The count expected of the capital's tangram, also for a small letter. The bot's target and
    // the expected clicks, drops and batches all follow from it.
    int pieces;
    int wrongMoves;
};
// gtest finds this by argument lookup, so it has to stay in the namespace of `PlayCase`; a failing
// case is then named in words.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.letter << " (" << c.pieces << " pieces) with " << c.wrongMoves << " wrong moves";
}

class TangramPlay : public TangramTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(TangramPlay, TheBotFillsTheLetter) {
    const PlayCase c = GetParam();
    TangramScript* game = Open(c.letter);
    ASSERT_NE(game, nullptr);
    // Turns false if the game is destroyed. It is asserted after the long run, before anything
    // more is read through the plain pointer.
    const Ref<TangramScript> alive(*game);
    const char upper = static_cast<char>(std::toupper(c.letter[0]));
    // `rfind` with position 0 can match only at the very start, so this is a prefix test:
    // "Tangram_A(Clone)" passes for 'A'.
    EXPECT_EQ(game->gameObject().name().rfind(std::string("Tangram_") + upper, 0), 0u)
        << "a small letter uses its capital's tangram: " << game->gameObject().name();
    ASSERT_EQ(game->totalCount(), c.pieces);
    for (const auto& p : game->allPieces()) {
        EXPECT_EQ(TangramScript::LabelOf(*p)->text(), c.letter) << p->name();
        // Only the longer side has to reach `DesiredSize`; a narrow piece keeps its proportions
        // and stays smaller the other way.
        const Vector3 size = p->GetComponent<SpriteRenderer>()->bounds().size();
        EXPECT_NEAR(std::max(size.x, size.y), TangramScript::DesiredSize, 1e-3f) << p->name();
    }

    bots->bot = std::make_unique<autoplay::TangramBot>(*game, autoplay::BotOptions{c.wrongMoves});
    ASSERT_TRUE(RunUntil([&] { return game->ansCount() == c.pieces; }, 90.0f))
        << "last: " << bots->bot->lastAction();
    const float lastAt = Time::time();
    ASSERT_TRUE(RunUntil([&] { return effects->Count("victory_3") > 0; }, 3.0f));
    // The victory follows the last counted piece by one second. Both times are read on a frame
    // boundary, hence the tolerance.
    EXPECT_NEAR(Time::time() - lastAt, 1.0f, 0.05f);
    const float victoryAt = Time::time();
    ASSERT_TRUE(alive);

    EXPECT_EQ(game->victories(), 1);
    // Division rounded up: 6 pieces give 8 / 3 = 2 batches, 7 give 9 / 3 = 3 and 8 give 10 / 3 =
    // 3.
    EXPECT_EQ(game->batches(), (c.pieces + 2) / 3);
    EXPECT_TRUE(game->currentList().empty());
    for (const auto& p : game->allPieces()) EXPECT_FALSE(p->activeSelf()) << p->name();
    // The slots are hidden by now, but their alpha still shows that each one was filled before the
    // final image took their place.
    for (const auto& s : game->allSlots()) {
        EXPECT_FALSE(s->activeSelf()) << s->name();
        EXPECT_EQ(SlotAlpha(*s), 1) << s->name();
    }
    EXPECT_TRUE(game->finalImage->activeSelf());
    EXPECT_FALSE(game->dottedImage->activeSelf());
    EXPECT_EQ(GameObject::Find("Placeholders"), nullptr) << "the pads are put away";
    // Every drag clicks once, right or wrong, while a piece sounds its drop and its letter only
    // when placed. For "a" with 2 wrong moves that is 8 clicks, 2 refusals and 6 drops.
    EXPECT_EQ(effects->Count("click"), c.pieces + c.wrongMoves);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(effects->Count("tangram_drop"), c.pieces);
    EXPECT_EQ(effects->Count(LetterClip()), c.pieces) << LetterClip();
    EXPECT_EQ(game->dinoAnim->currentStateName(), game->jumpingAnim);

    // One completion: the next slot is asked for 3.5 s after the victory.
    GameScreenHandler* screen = GameScreenHandler::Instance();
    // Remembered so that the step to the next slot is measured from whichever slot was opened,
    // upper or lower.
    const int slot = screen->currentGame();
    ASSERT_TRUE(RunUntil([&] { return screen->currentGame() != slot; }, 5.0f));
    EXPECT_NEAR(Time::time() - victoryAt, GameScreenHandler::CompletionDelay, 0.05f);
    // Time for a second completion to show itself: it would move the screen on to `slot + 2` or
    // sound the victory again.
    RunFor(1.5f);
    EXPECT_EQ(screen->currentGame(), slot + 1);
    EXPECT_EQ(effects->Count("victory_3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Letters, TangramPlay,
                         testing::Values(PlayCase{"a", 6, 2}, PlayCase{"b", 9, 0},
                                         PlayCase{"d", 6, 1}, PlayCase{"m", 9, 3},
                                         PlayCase{"z", 9, 0}, PlayCase{"R", 7, 2},
                                         PlayCase{"H", 3, 1}));

TEST_F(TangramTest, SevenPiecesComeInThreeThreeAndOneWithTheHandForEachBatch) {
    TangramScript* game = Open("R", false);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->totalCount(), 7);
    for (const auto& p : game->allPieces()) EXPECT_FALSE(ColliderOn(p.get()));
    ASSERT_TRUE(RunUntil([&] { return OnScreen() != nullptr; }, 4.0f));
    EXPECT_EQ(game->objectsToSpawn(), 3);
    // At the end of the batch's entry every piece can be pressed, also
    // those still waiting; the hand carries a copy of the batch's first
    // piece towards its slot.
    for (const auto& p : game->allPieces()) EXPECT_TRUE(ColliderOn(p.get())) << p->name();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game->currentList()[i]->transform().position(), game->spawnPositions()[i]);
    ASSERT_NE(Hand(), nullptr);
    ASSERT_EQ(Hand()->transform().childCount(), 2);
    EXPECT_EQ(Hand()->transform().GetChild(1).gameObject().name(), game->currentList()[0]->name());

    // Every batch, once in, shows the hand with a copy of its first piece.
    std::vector<int> batchSizes;
    std::vector<std::string> carried;
    bots->bot = std::make_unique<autoplay::TangramBot>(*game, autoplay::BotOptions{});
    int lastBatch = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (game->batches() != lastBatch) {
                lastBatch = game->batches();
                batchSizes.push_back(game->objectsToSpawn());
                EXPECT_TRUE(RunUntil([&] { return Hand() != nullptr; }, 2.0f))
                    << "no hand for batch " << lastBatch;
                if (Hand() && Hand()->transform().childCount() == 2) {
                    carried.push_back(Hand()->transform().GetChild(1).gameObject().name());
                    EXPECT_EQ(carried.back(), game->currentList()[0]->name());
                }
            }
            return game->ansCount() == 7;
        },
        60.0f));
    EXPECT_EQ(batchSizes, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(carried.size(), 3u);
    EXPECT_EQ(Hand(), nullptr) << "hidden at the last batch's first drag";
    EXPECT_FALSE(game->showTutorials());
}

// A piece dropped exactly on a slot goes into that slot, not into another
// free slot of its shape that meets it only at a corner (Z's three squares
// run corner to corner down its middle), whatever order the pieces come in.
class TangramExactDrop : public TangramTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(TangramExactDrop, TheSlotUnderThePieceTakesIt) {
    Random::InitState(GetParam());
    TangramScript* game = Open("Z");
    ASSERT_NE(game, nullptr);
    GameObject* middle = Slot("Z_sq_2");
    ASSERT_NE(middle, nullptr);
    ASSERT_TRUE(RunUntil([&] { return OnScreen("sq") != nullptr; }, 40.0f));
    GameObject* square = OnScreen("sq");
    const Ref<GameObject> placed(*square);
    DragTo(square->transform().position(), middle->transform().position());
    ASSERT_TRUE(RunUntil([&] { return !placed->activeSelf(); }, 2.0f));
    EXPECT_EQ(SlotAlpha(*middle), 1) << "the slot under the piece is filled";
    for (const char* other : {"Z_sq_1", "Z_sq_3"}) {
        EXPECT_EQ(SlotAlpha(*Slot(other)), 0) << other << " took the piece";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TangramExactDrop, testing::Range(1u, 9u));

// Empty slots show a faint rim of their shape; a filled slot shows its piece.
TEST_F(TangramTest, EmptySlotsShowAFaintRim) {
    TangramScript* game = Open("H");
    ASSERT_NE(game, nullptr);
    for (const auto& s : game->allSlots()) {
        const Transform* rim = s->transform().Find("Outline");
        ASSERT_NE(rim, nullptr) << s->name();
        const auto* r = rim->gameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->isActiveAndEnabled());
        EXPECT_GT(r->color().a, 0);
        EXPECT_LT(r->sortingOrder(), s->GetComponent<SpriteRenderer>()->sortingOrder())
            << "the piece's picture covers it once the slot is filled";
        // A rim, not a fill: the middle of the shape is clear.
        const auto tex = std::dynamic_pointer_cast<Texture2D>(r->sprite()->texture());
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->GetPixel32(tex->width() / 2, tex->height() / 2).a, 0) << s->name();
        EXPECT_GT(tex->GetPixel32(1, tex->height() / 2).a, 0) << s->name();
    }
}

// The sounds switch silences the drop sound and the letter's name; with
// sounds on, the drop sound starts at the drop and the name follows it.
class TangramSounds : public TangramTest, public testing::WithParamInterface<bool> {};

TEST_P(TangramSounds, TheDropSoundsFollowTheSoundsSwitch) {
    {
        const bool soundsOn = GetParam();
        PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, soundsOn);
        TangramScript* game = Open("H");
        ASSERT_NE(game, nullptr);
        GameObject* piece = OnScreen("sq");
        ASSERT_NE(piece, nullptr);
        const int drops = effects->Count("tangram_drop");
        const int names = effects->Count(LetterClip());
        DragTo(piece->transform().position(), Slot(piece->name())->transform().position());
        EXPECT_EQ(effects->Count("tangram_drop"), drops + (soundsOn ? 1 : 0)) << "at the drop";
        EXPECT_EQ(effects->Count(LetterClip()), names) << "the name waits for the drop sound";
        const float dropLength = SoundLoader::Instance()->GetAudioClip("tangram_drop")->length();
        RunFor(dropLength + 0.1f);
        EXPECT_EQ(effects->Count(LetterClip()), names + (soundsOn ? 1 : 0));
        ASSERT_TRUE(RunUntil([&] { return game->ansCount() == 1; }, 2.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, TangramSounds, testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(TangramTest, APieceTakesTheSlotOfAnotherPieceOfItsShape) {
    TangramScript* game = Open("H");
    ASSERT_NE(game, nullptr);
    GameObject* piece = OnScreen("bar5v");
    ASSERT_NE(piece, nullptr);
    // The other bar's slot.
    GameObject* other = nullptr;
    // Pieces of one shape have different names but the same `ShapeOf`, so this finds the slot cut
    // for the twin of the piece in hand.
    for (const auto& s : game->allSlots())
        if (TangramScript::ShapeOf(s->name()) == "bar5v" && s->name() != piece->name())
            other = s.get();
    ASSERT_NE(other, nullptr);
    const Ref<GameObject> placed(*piece);
    DragTo(piece->transform().position(), other->transform().position());
    EXPECT_EQ(effects->Count("tangram_drop"), 1);
    // The drop sounds at once, but the piece is counted and hidden only later, so the count has to
    // be waited for.
    ASSERT_TRUE(RunUntil([&] { return game->ansCount() == 1; }, 2.0f));
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_EQ(SlotAlpha(*other), 1);
    EXPECT_FALSE(ColliderOn(other));
    // The piece's own slot must stay empty and keep its collider, or the other bar would have
    // nowhere to go and the letter could not be finished.
    EXPECT_EQ(SlotAlpha(*Slot(piece->name())), 0) << "its own slot stays free";
    EXPECT_TRUE(ColliderOn(Slot(piece->name())));
}

// A bar 25 px wide (at 1280 x 720) is picked up by a press 18 px beside its
// middle line, on either side; one well beside it picks up nothing.
TEST_F(TangramTest, AThinBarIsPickedUpBesideItsInk) {
    TangramScript* game = Open("H");
    ASSERT_NE(game, nullptr);
    GameObject* bar = OnScreen("bar5v");
    ASSERT_NE(bar, nullptr);
    const float pixel = 1 / (finger->ToScreen({1, 0, 0}).x - finger->ToScreen({0, 0, 0}).x);
    const Bounds box = bar->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR((box.max.x - box.min.x) / pixel, 25, 1.5f) << "the bar's width in pixels";
    const Vector3 at = bar->transform().position();
    auto* drag = bar->GetComponent<DragDropHandler>();
    for (const float side : {-1.0f, 1.0f}) {
        finger->Press({at.x + side * 18 * pixel, at.y + 0.5f, 0});
        EXPECT_TRUE(drag->isTouched()) << "missed 18 px to the " << (side < 0 ? "left" : "right");
        finger->Release();
        RunFor(0.2f);
        ASSERT_TRUE(RunUntil([&] { return ColliderOn(bar); }, 3.0f));
    }
    finger->Press({at.x + 40 * pixel, at.y, 0});
    EXPECT_FALSE(drag->isTouched()) << "taken 40 px away";
    finger->Release();
}

// A right triangle's pivot (the centre of its box) lies on its long side,
// and a wrong drop's tweens may bring a piece back a float step away from
// where it was. The bot must still press it where a screen pixel either way
// lands on the piece, and the press must pick it up.
struct NudgeCase {
    const char* what;
    Vector2 towards;  // the direction of the float step off the entry place
};
void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << c.what;
}

class TangramPress : public TangramTest, public testing::WithParamInterface<NudgeCase> {};

TEST_P(TangramPress, TheBotPressesATrianglePieceWellInside) {
    TangramScript* game = Open("N");
    ASSERT_NE(game, nullptr);
    const Vector3 place = game->spawnPositions()[0];
    // One screen pixel in world units.
    const float pixel = (finger->ToScreen({1, 0, 0}).x - finger->ToScreen({0, 0, 0}).x);
    // `pixel` holds the number of screen pixels in one world unit, and its reciprocal is the world
    // size of one pixel: 100 pixels to the unit would give 0.01. The check guards that division.
    ASSERT_GT(pixel, 0);
    const float pixelWorld = 1 / pixel;
    int triangles = 0;
    for (const auto& p : game->currentList()) {
        if (TangramScript::ShapeOf(p->name()).rfind("tri", 0) != 0) continue;
        ++triangles;
        // Alone at the first place, a float step off.
        for (const auto& q : game->currentList())
            if (q != p) q->transform().SetPosition({0, -12, 0});
        // The other pieces now lie at y -12, out of reach of the press, so whatever it picks up is
        // this piece.
        const Vector2 d = GetParam().towards;
        // `nextafter` gives the neighbouring float, so only the signs of `d` matter: from 2
        // towards 3 it moves to about 2.0000002.
        p->transform().SetPosition(
            {std::nextafter(place.x, place.x + d.x), std::nextafter(place.y, place.y + d.y), 0});
        // Worked out after the move, since the point depends on where the piece now lies.
        const Vector3 press = autoplay::PressPointOf(*p);
        const auto* collider = p->GetComponent<Collider2D>();
        // `OverlapPoint` tests the triangle itself and not its box, so a press on the long side
        // would fail for at least one of these four neighbours.
        for (Vector2 off : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}})
            EXPECT_TRUE(collider->OverlapPoint(
                {press.x + off.x * pixelWorld, press.y + off.y * pixelWorld}))
                << p->name() << " pressed at (" << press.x << ", " << press.y
                << ") a pixel from its edge";
        auto* drag = p->GetComponent<DragDropHandler>();
        finger->Press(press);
        EXPECT_TRUE(drag->isTouched()) << p->name() << " not taken by the press";
        finger->Release();
        RunFor(0.2f);
    }
    // Also proves that the loop did not skip everything. Four is more than a batch of three, so
    // the list includes pieces still waiting.
    EXPECT_EQ(triangles, 4) << "N has two pieces of each of two triangles";
}

// The four diagonals together step across a long side from both sides, whichever way it slopes.
INSTANTIATE_TEST_SUITE_P(Nudges, TangramPress,
                         testing::Values(NudgeCase{"a float step left and down", {-1, -1}},
                                         NudgeCase{"a float step right and up", {1, 1}},
                                         NudgeCase{"a float step right and down", {1, -1}},
                                         NudgeCase{"a float step left and up", {-1, 1}}));

// The bot plays every capital to its end with wrong moves mixed in, under
// two seeds (each shuffles the pieces differently). With both, N's first
// piece is a triangle the bot first drops wrongly and then has to press
// again where the wrong drop's tweens brought it back.
class TangramEveryLetter : public TangramTest,
                           public testing::WithParamInterface<std::tuple<char, uint32_t>> {};

TEST_P(TangramEveryLetter, TheBotFillsTheCapital) {
    const auto [letter, seed] = GetParam();
    // Has to come before `Open`, because the game shuffles its pieces while starting; seeded
    // later, the order would be left to chance.
    Random::InitState(seed);
    TangramScript* game = Open(std::string(1, letter));
    ASSERT_NE(game, nullptr);
    constexpr int WrongMoves = 2;
    bots->bot = std::make_unique<autoplay::TangramBot>(*game, autoplay::BotOptions{WrongMoves});
    ASSERT_TRUE(RunUntil([&] { return game->ansCount() == game->totalCount(); }, 90.0f))
        << "placed " << game->ansCount() << " of " << game->totalCount()
        << "; last: " << bots->bot->lastAction();
    // Exactly two: the bot did make its wrong moves, and no other drop went astray.
    EXPECT_EQ(effects->Count("try_again"), WrongMoves);
}

// `Range` leaves out its end, so it stops one past 'Z', cast back to char because the sum is an
// int. 26 letters with two seeds make 52 runs.
INSTANTIATE_TEST_SUITE_P(Capitals, TangramEveryLetter,
                         testing::Combine(testing::Range('A', static_cast<char>('Z' + 1)),
                                          testing::Values(5u, 6u)),
                         [](const auto& info) {
                             // gtest wants unique test names made of letters, digits and
                             // underscores, such as "N_seed5".
                             return std::string(1, std::get<0>(info.param)) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

struct WrongCase {
    const char* what;
    bool ontoOtherShape;
};
void PrintTo(const WrongCase& c, std::ostream* os) {
    *os << c.what;
}

class TangramWrong : public TangramTest, public testing::WithParamInterface<WrongCase> {};

TEST_P(TangramWrong, AWrongDropRestoresTheScaleAndFliesBack) {
    TangramScript* game = Open("H");
    ASSERT_NE(game, nullptr);
    GameObject* piece = OnScreen("sq");
    ASSERT_NE(piece, nullptr);
    const Vector3 home = piece->transform().position();
    // Read before the drag, which changes the scale; the drop must bring back this very value.
    const Vector3 restScale = piece->transform().localScale();
    Vector3 to;
    if (GetParam().ontoOtherShape) {
        // A bar's slot, low enough that the square touches no other slot.
        GameObject* bar = nullptr;
        for (const auto& s : game->allSlots())
            if (TangramScript::ShapeOf(s->name()) == "bar5v") bar = s.get();
        const Bounds b = bar->GetComponent<Collider2D>()->bounds();
        to = {b.center().x, b.min.y + 1.2f, 0};
    } else {
        std::vector<const Collider2D*> avoid;
        for (const auto& s : game->allSlots()) avoid.push_back(s->GetComponent<Collider2D>());
        // The spot is asked for by half sizes, so an area 2.4 by 2.4 around it is clear of every
        // slot.
        auto spot = autoplay::FreeSpot({1.2f, 1.2f}, avoid);
        ASSERT_TRUE(spot);
        to = *spot;
    }
    DragTo(home, to);
    EXPECT_EQ(effects->Count("try_again"), 1);
    EXPECT_EQ(piece->transform().localScale(), restScale);
    const std::string& state = game->dinoAnim->currentStateName();
    EXPECT_TRUE(state == game->wrongAnim1 || state == game->wrongAnim2) << state;
    // No piece of the list can be picked up while this one flies back.
    for (const auto& p : game->currentList()) EXPECT_FALSE(ColliderOn(p.get()));
    const float droppedAt = Time::time();
    ASSERT_TRUE(RunUntil([&] { return ColliderOn(piece); }, 2.0f));
    // The two parts add up to 1.25 s from the drop until the piece can be pressed again.
    EXPECT_NEAR(Time::time() - droppedAt, 0.75f + 0.5f, 0.06f);
    EXPECT_LT((piece->transform().position() - home).Magnitude(), 1e-3f);
    // The label's canvas at 30 stays above the picture at 20, so the letter is drawn over its
    // piece.
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->sortingOrder(), 20);
    EXPECT_EQ(TangramScript::CanvasOf(*piece)->sortingOrder(), 30);
    EXPECT_EQ(game->ansCount(), 0);
    for (const auto& s : game->allSlots()) EXPECT_EQ(SlotAlpha(*s), 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, TangramWrong,
                         testing::Values(WrongCase{"onto a slot of another shape", true},
                                         WrongCase{"over no slot", false}));

// The loader on its own: the letter's template as its child, either case;
// one error and nothing loaded without a letter or a template for it.
class TangramLoaderTest : public testing_harness::HarnessTest {};

TEST_F(TangramLoaderTest, LoadsTheLettersTangramOrSaysWhyNot) {
    GameObject& a = GameObject::CreateTemplate("TangramA");
    GameObject& b = GameObject::CreateTemplate("TangramB");
    GameObject& slot = GameObject::CreateTemplate("Slot");
    slot.AddComponent<TangramLoader>().tangrams = {&a, &b};
    // Each call makes a new slot for the letter and steps once so that its loader runs. Eight
    // characters cut "TangramB(Clone)" down to the template's name; an empty result means nothing
    // was loaded.
    const auto load = [&](const std::string& letter) {
        GameScreenHandler::CurrentLetter = letter;
        GameObject& made = Instantiate(slot);
        Step();
        GameObject* got = made.GetComponent<TangramLoader>()->current();
        if (got) {
            EXPECT_EQ(got->transform().parent(), &made.transform());
        }
        return got ? got->name().substr(0, 8) : std::string();
    };
    EXPECT_EQ(load("b"), "TangramB");
    EXPECT_EQ(load("A"), "TangramA");
    EXPECT_EQ(load("C"), "");
    EXPECT_EQ(log().Count(LogLevel::Error, "no tangram for the letter C"), 1);
    EXPECT_EQ(load(""), "");
    EXPECT_EQ(log().Count(LogLevel::Error, "no letter to load a tangram for"), 1);
    // The letter is static and outlives the test, so it is cleared for the next one.
    GameScreenHandler::CurrentLetter.clear();
}

// Content's slot makes a letter's tangram only when it is played, and only
// one exists at a time; a game still open keeps its pieces and pictures
// when another letter's tangram replaces its template.
TEST_F(TangramTest, OneLetterTemplateExistsAtATimeAndItsInstancesOutliveIt) {
    content::CreateMainCamera();
    GameObject* game = content::TangramGameTemplate().RunToEnd();
    ASSERT_NE(game, nullptr);
    const auto* loader = game->GetComponent<TangramLoader>();
    EXPECT_TRUE(loader->tangrams.empty());
    const auto& tangramTemplate = loader->tangramTemplate;
    ASSERT_TRUE(tangramTemplate);

    const GameObject* c = tangramTemplate('C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Tangram_C");
    EXPECT_EQ(tangramTemplate('C'), c);  // made once
    const Ref<GameObject> cTemplate(const_cast<GameObject*>(c));
    const int cPieces = c->transform().Find("OriginalAlphabets")->childCount();
    ASSERT_GT(cPieces, 0);

    GameScreenHandler::CurrentLetter = "c";
    GameObject& first = Instantiate(*game);
    RunFrames(2);
    GameScreenHandler::CurrentLetter = "D";
    GameObject& second = Instantiate(*game);
    RunFrames(2);
    EXPECT_FALSE(cTemplate);
    ASSERT_NE(second.GetComponent<TangramLoader>()->current(), nullptr);
    EXPECT_EQ(second.GetComponent<TangramLoader>()->current()->name(), "Tangram_D(Clone)");

    GameObject* shown = first.GetComponent<TangramLoader>()->current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "Tangram_C(Clone)");
    const auto* dotted =
        shown->transform().Find("DottedImage")->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(dotted->sprite(), nullptr);
    EXPECT_GT(dotted->sprite()->texture()->width(), 1);
    const Transform* pieces = shown->transform().Find("OriginalAlphabets");
    ASSERT_EQ(pieces->childCount(), cPieces);
    const auto* piece = pieces->GetChild(0).gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(piece->sprite(), nullptr);
    EXPECT_GT(piece->sprite()->texture()->width(), 1);
    Destroy(first);
    Destroy(second);
    RunFrames(2);

    const GameObject* again = tangramTemplate('C');
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Tangram_C");
    EXPECT_EQ(tangramTemplate('?'), nullptr);
    GameScreenHandler::CurrentLetter.clear();
}

// --- the table ---

std::string Table(const std::string& shapes, const std::string& firstLetter) {
    // The entry under test comes first, and B to Z are filled in with sound ones, so an error can
    // only come from the shapes or that entry. The fillers put two bars at x 0 and 2 in a width of
    // 3, so every case must define "bar".
    std::string t = R"({"height": 5, "shapes": {)" + shapes + R"(}, "tangrams": [)" + firstLetter;
    for (char c = 'B'; c <= 'Z'; ++c)
        t += std::string(R"(, {"letter": ")") + c +
             R"(", "width": 3, "pieces": [["bar", 0, 0], ["bar", 2, 0]]})";
    return t + "]}";
}
// Corners run counter-clockwise, as the reader demands: a bar 1 wide and 5 high, and a unit
// square.
const std::string Shapes = R"("bar": [[0,0],[1,0],[1,5],[0,5]], "sq": [[0,0],[1,0],[1,1],[0,1]])";

struct TableCase {
    const char* what;
    std::string shapes;
    std::string letterA;
    const char* message;  // empty: the table reads
};
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.what;
}

class TangramTableCheck : public testing::TestWithParam<TableCase> {};

TEST_P(TangramTableCheck, NamesTheBadEntry) {
    const TableCase& c = GetParam();
    // A lambda, so that the good case can use the result and the bad ones can run the same parse
    // and check inside the try.
    const auto read = [&] {
        return content::ReadTangramTable(
            content::DataTable::Parse("tangram.json", Table(c.shapes, c.letterA)));
    };
    if (std::string(c.message).empty()) {
        const content::TangramTable t = read();
        ASSERT_EQ(t.letters.size(), 26u);
        EXPECT_EQ(t.letters[0].pieces.size(), 3u);
        return;
    }
    try {
        read();
        FAIL() << "no error";
    } catch (const content::DataTableError& e) {
        // Looks for a part of the text, so the message may say more around it, such as the file's
        // name.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// In the good table the square covers x 1 to 2 between bars at 0 to 1 and 2 to 3, so shared edges
// do not count as overlap. The square at (0, 2) lies inside the first bar, and the bar at x 3
// would reach 4 in a width of 3. The last case begins with a second B, leaving no A.
INSTANTIATE_TEST_SUITE_P(
    Tables, TangramTableCheck,
    testing::Values(
        TableCase{"a good table", Shapes,
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0],["bar",2,0],["sq",1,2]]})",
                  ""},
        TableCase{"an unknown shape", Shapes,
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0],["tri",2,0]]})",
                  "letter A: field \"pieces[1]\": names the unknown shape \"tri\""},
        TableCase{"overlapping pieces", Shapes,
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0],["sq",0,2]]})",
                  "letter A: field \"pieces[1]\": overlaps pieces[0]"},
        TableCase{"a piece outside the grid", Shapes,
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0],["bar",3,0]]})",
                  "letter A: field \"pieces[1]\": reaches outside the letter's grid"},
        TableCase{"a single piece", Shapes,
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0]]})",
                  "letter A: field \"pieces\": needs 2 to 12 pieces"},
        TableCase{"a shape name with an underscore", Shapes + R"(, "tri_a": [[0,0],[1,0],[0,1]])",
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0],["bar",2,0]]})",
                  "shapes.tri_a"},
        TableCase{"a clockwise shape", R"("bar": [[0,0],[0,5],[1,5],[1,0]])",
                  R"({"letter": "A", "width": 3, "pieces": [["bar",0,0],["bar",2,0]]})",
                  "must run counter-clockwise"},
        TableCase{"a missing letter", Shapes, R"({"letter": "B", "width": 3, "pieces": []})",
                  "letter A"}));

TEST(TangramTableFile, TheShippedTableReads) {
    const content::TangramTable t =
        content::ReadTangramTable(content::DataTable::Parse("tangram.json", [] {
            // The build must define the source directory; the path then does not depend on where
            // the test is run from.
            std::ifstream in(std::string(ALPHABET_SOURCE_DIR) + "/content/data/tangram.json");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }()));
    ASSERT_EQ(t.letters.size(), 26u);
    // Stricter than the reader, which accepts two pieces: a shipped letter fills at least one
    // batch of three.
    for (const auto& e : t.letters) EXPECT_GE(e.pieces.size(), 3u) << e.letter;
}

}  // namespace
