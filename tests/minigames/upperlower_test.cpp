// The upper and lower sorting game on the game screen as content builds it:
// played to the end by its bot on several letters (wrong moves mixed in),
// and hand-made drops for the entry's tutorial, a wrong drop, and the
// drawing orders while an item sinks into its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/SoundLoader.h"
#include "minigames/shared/bots/DropSpots.h"
#include "minigames/upperlower/SortUpperAndLowerScript.h"
#include "minigames/upperlower/UpperLowerBot.h"

using namespace engine;
using Script = SortUpperAndLowerScript;

namespace {

// Open must run first: it stores the script in _game, and Pressable reads _game without a null
// check. Tests drive the game by running frames, then compare labels, colliders, drawing orders
// and played sounds.
class UpperLowerTest : public drag_games::DragGameTest {
protected:
    // Opens the sorting slot on the letter in the case given and runs until
    // the items can be pressed.
    Script* Open(const std::string& letter, bool untilPressable = true) {
        // The slot is opened with the capital, while CurrentLetter below keeps the case as given:
        // for "a" the calls see "A" and then "a".
        OpenGame(std::string(1, static_cast<char>(std::toupper(letter[0]))), "SortingGame_1");
        EXPECT_TRUE(KeepVariantsWith<Script>());
        GameScreenHandler::CurrentLetter = letter;  // before the slot's game starts
        // The result is not checked here. On a timeout _game stays null and is returned, so each
        // caller asserts on the pointer before using it.
        RunUntil(
            [&] {
                _game = InGame<Script>();
                return _game != nullptr;
            },
            3.0f);
        // Passing false returns as soon as the script exists, which leaves the entry animation
        // still to be watched.
        if (_game && untilPressable) {
            EXPECT_TRUE(RunUntil([this] { return Pressable() != nullptr; }, 5.0f));
        }
        return _game;
    }
    // Returns the first remaining item whose collider is on and whose label equals the text; an
    // empty text accepts any label. Null means that no such item can be pressed at the moment, so
    // the tests also use it to wait for the end of the entry.
    GameObject* Pressable(const std::string& text = {}) const {
        for (const auto& o : _game->remaining())
            if (o && ColliderOn(o.get()) && (text.empty() || Label(*o) == text)) return o.get();
        return nullptr;
    }
    // An item without a label reads as an empty string, so it cannot match a letter.
    static std::string Label(const GameObject& item) {
        const ui::Text* t = Script::LabelOf(item);
        return t ? t->text() : "";
    }
    // The sprite's order comes first, the canvas's second, so one comparison covers the item's
    // picture and its lettering.
    static std::pair<int, int> Orders(const GameObject& item) {
        return {item.GetComponent<SpriteRenderer>()->sortingOrder(),
                Script::CanvasOf(item)->sortingOrder()};
    }
    // Takes the middle of the collider's bounds, not the transform's position, so a drop aimed
    // here stays on the collider even where that is offset from its object.
    static Vector3 Centre(const GameObject& o) {
        return o.GetComponent<Collider2D>()->bounds().center();
    }
    // Depends on the CurrentLetter that Open has set. A missing clip gives an empty name.
    std::string LetterClip() const {
        auto c = SoundLoader::Instance()->GetAlphabetClip(GameScreenHandler::CurrentLetter[0]);
        return c ? c->name() : "";
    }

    Script* _game = nullptr;
};

struct PlayCase {
    const char* letter;
    int wrongMoves;
};
// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// readably.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.letter << " with " << c.wrongMoves << " wrong moves";
}

class UpperLowerPlay : public UpperLowerTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(UpperLowerPlay, TheBotSortsEveryItemIntoItsTarget) {
    const PlayCase c = GetParam();
    Script* game = Open(c.letter);
    ASSERT_NE(game, nullptr);
    // The reference turns false once the script is destroyed. It is checked after the victory,
    // before the raw pointer is read again.
    const Ref<Script> alive(*game);
    // Both cases are derived from the parameter, so "Q" expects the same layout as "q" would: the
    // capital on target 0 and the small letter on target 1.
    const std::string upper(1, static_cast<char>(std::toupper(c.letter[0])));
    const std::string lower(1, static_cast<char>(std::tolower(c.letter[0])));
    ASSERT_EQ(game->totalAnswers(), 8);
    EXPECT_EQ(Script::TargetLabelOf(*game->targets()[0])->text(), upper);
    EXPECT_EQ(Script::TargetLabelOf(*game->targets()[1])->text(), lower);
    // The first half in child order shows the small letter, the rest the capital.
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(Label(*game->allItems()[k]), k < 4 ? lower : upper) << "item " << k;
    // Read before play, because the final slide moves the targets: the first by plus
    // targetMoveFinal, the second by minus the same amount.
    const float targetX0 = game->targets()[0]->transform().position().x;
    const float targetX1 = game->targets()[1]->transform().position().x;

    bots->bot =
        std::make_unique<autoplay::UpperLowerBot>(*game, autoplay::BotOptions{c.wrongMoves});
    ASSERT_TRUE(RunUntil([&] { return game->answerCount() == 8; }, 60.0f))
        << "last: " << bots->bot->lastAction();
    // Taken in the frame where the eighth answer is seen, so the difference below measures only
    // the closing slide.
    const float lastAt = Time::time();
    ASSERT_TRUE(RunUntil([&] { return effects->Count("victory_2") > 0; }, 3.0f));
    // The victory follows the targets' 1 s slide directly.
    EXPECT_NEAR(Time::time() - lastAt, 1.0f, 0.05f);
    const float victoryAt = Time::time();
    ASSERT_TRUE(alive);

    EXPECT_EQ(game->victories(), 1);
    EXPECT_TRUE(game->remaining().empty());
    for (const auto& item : game->allItems()) EXPECT_FALSE(item->activeSelf());
    EXPECT_NEAR(game->targets()[0]->transform().position().x, targetX0 + game->targetMoveFinal,
                1e-3f);
    EXPECT_NEAR(game->targets()[1]->transform().position().x, targetX1 - game->targetMoveFinal,
                1e-3f);
    // The letter is heard once per sorted item and not for wrong moves, while the click counts
    // both. With "a" and 2 wrong moves that makes 8 letter sounds, 10 clicks and 2 "try_again".
    EXPECT_EQ(effects->Count(LetterClip()), 8) << LetterClip();
    EXPECT_EQ(effects->Count("sorting_click"), 8 + c.wrongMoves);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    // Its own instruction, not the see-saw's that the slot holds.
    EXPECT_EQ(effects->Count("sorting_instruction"), 1);
    EXPECT_EQ(effects->Count("seesaw_instruction"), 0);
    EXPECT_EQ(game->dinoAnim->currentStateName(), game->jumpingAnim);

    // One completion: the next slot is asked for 3.5 s after the victory.
    GameScreenHandler* screen = GameScreenHandler::Instance();
    const int slot = screen->currentGame();
    ASSERT_TRUE(RunUntil([&] { return screen->currentGame() != slot; }, 5.0f));
    EXPECT_NEAR(Time::time() - victoryAt, GameScreenHandler::CompletionDelay, 0.05f);
    // Keeps running past the change so that a second completion would show up, either as a slot
    // beyond slot + 1 or as another victory sound.
    RunFor(1.5f);
    EXPECT_EQ(screen->currentGame(), slot + 1);
    EXPECT_EQ(effects->Count("victory_2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Letters, UpperLowerPlay,
                         testing::Values(PlayCase{"a", 2}, PlayCase{"b", 0}, PlayCase{"d", 1},
                                         PlayCase{"m", 3}, PlayCase{"z", 0}, PlayCase{"Q", 1}));

// After the victory the mascot jumps on and stars keep coming until the
// game screen replaces the game.
TEST_F(UpperLowerTest, AfterTheWinTheStageStaysAliveUntilTheGameIsReplaced) {
    Script* game = Open("t");
    ASSERT_NE(game, nullptr);
    // The game is destroyed during this test, so its end is detected through the reference and not
    // through the raw pointer.
    const Ref<Script> alive(*game);
    bots->bot = std::make_unique<autoplay::UpperLowerBot>(*game, autoplay::BotOptions{});
    ASSERT_TRUE(RunUntil([&] { return game->victories() == 1; }, 60.0f));
    ExpectStageAlive([&] { return !alive; });
}

TEST_F(UpperLowerTest, TheEntryEndsWithTheHandCarryingASmallLetterToItsTarget) {
    // Waiting for a pressable item would run past the entry that this test measures.
    Script* game = Open("b", false);
    ASSERT_NE(game, nullptr);
    const float openedAt = Time::time();
    RunUntil([&] { return !game->allItems().empty(); }, 1.0f);
    auto alpha = [&](size_t k) { return Script::LabelOf(*game->allItems()[k])->color().a; };
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(alpha(k), 0) << "items start transparent";
    // The places are the template's, shuffled.
    std::set<std::pair<float, float>> places;
    for (const auto& item : game->allItems())
        places.insert({item->transform().position().x, item->transform().position().y});
    EXPECT_EQ(places.size(), 8u);

    ASSERT_TRUE(RunUntil([&] { return alpha(0) > 0; }, 4.0f));
    const float firstAt = Time::time();
    // 1.5 s plus two steps of 0.3 s puts the first item 2.1 s after opening.
    EXPECT_NEAR(firstAt - openedAt, 1.5f + 2 * 0.3f, 0.05f) << "walk, then two targets";
    for (const auto& item : game->allItems()) EXPECT_FALSE(ColliderOn(item.get()));
    // Item 0 appears alone and item 1 follows half a second later; the others must have the same
    // transparency as item 1 in that frame.
    RunUntil([&] { return alpha(1) > 0; }, 1.0f);
    EXPECT_NEAR(Time::time() - firstAt, 0.5f, 0.05f);
    for (size_t k = 2; k < 8; ++k) EXPECT_FLOAT_EQ(alpha(k), alpha(1)) << "item " << k;
    ASSERT_TRUE(RunUntil([&] { return Pressable() != nullptr; }, 1.0f));

    // The hand ends on the small-letter target where it rests, not where it
    // was while still sliding up.
    EXPECT_EQ(game->tutorialEnd(), game->targets()[1]->transform().position());
    EXPECT_EQ(game->tutorialEnd().y, game->targetPos[1].y);
    GameObject* hand = HandInstruction::Instance()->GetHand(game->instructionKey()).MObject.get();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->transform().childCount(), 2);  // its picture and the copy
    // Child 0 is the picture, so the copied letter is child 1. It must be fully opaque, with its
    // collider off so that it is not itself an item to press.
    const GameObject& copy = hand->transform().GetChild(1).gameObject();
    EXPECT_EQ(Label(copy), "b");
    EXPECT_EQ(Script::LabelOf(copy)->color().a, 1);
    EXPECT_FALSE(ColliderOn(&copy));

    // The first drag hides the hand.
    GameObject* item = Pressable();
    // Only the start of a drag matters here, not whether the item fits. The hand is looked up
    // afresh afterwards because its object should be gone.
    DragTo(item->transform().position(), Centre(*game->targets()[1]));
    EXPECT_FALSE(HandInstruction::Instance()->GetHand(game->instructionKey()).MObject);
}

struct WrongCase {
    const char* what;
    bool overOtherTarget;
};
void PrintTo(const WrongCase& c, std::ostream* os) {
    *os << c.what;
}

class UpperLowerWrong : public UpperLowerTest, public testing::WithParamInterface<WrongCase> {};

TEST_P(UpperLowerWrong, AWrongDropFliesBackAndCountsNothing) {
    Script* game = Open("m");
    ASSERT_NE(game, nullptr);
    // A capital belongs to target 0, which makes target 1 the wrong one in the first case.
    GameObject* item = Pressable("M");
    ASSERT_NE(item, nullptr);
    const Vector3 home = item->transform().position();
    Vector3 to;
    if (GetParam().overOtherTarget) {
        to = Centre(*game->targets()[1]);
    } else {
        // For the drop over no target, the spot has to keep clear of both targets' colliders. The
        // search may find none, hence the assertion before it is used.
        std::vector<const Collider2D*> avoid;
        for (const auto& t : game->targets()) avoid.push_back(t->GetComponent<Collider2D>());
        auto spot = autoplay::FreeSpot({1, 1}, avoid);
        ASSERT_TRUE(spot);
        to = *spot;
    }
    DragTo(home, to);
    EXPECT_EQ(effects->Count("try_again"), 1);
    const std::string& state = game->dinoAnim->currentStateName();
    EXPECT_TRUE(state == game->wrongAnim1 || state == game->wrongAnim2) << state;
    // The dropped item is still among the remaining ones, so this covers it too: nothing can be
    // pressed until it is back home.
    for (const auto& o : game->remaining()) EXPECT_FALSE(ColliderOn(o.get()));
    const float droppedAt = Time::time();
    ASSERT_TRUE(RunUntil([&] { return ColliderOn(item); }, 2.0f));
    // The lock lasts 0.75 s + 0.5 s = 1.25 s from the drop, well inside the 2 s limit of the wait.
    EXPECT_NEAR(Time::time() - droppedAt, 0.75f + 0.5f, 0.06f);
    EXPECT_LT((item->transform().position() - home).Magnitude(), 1e-3f);
    // 30 and 40 are the orders of an item at rest, so the drag must not leave its own behind.
    EXPECT_EQ(Orders(*item), std::make_pair(30, 40));
    EXPECT_EQ(game->answerCount(), 0);
    EXPECT_EQ(game->remaining().size(), 8u);
    for (const auto& o : game->remaining()) EXPECT_TRUE(ColliderOn(o.get()));
}

INSTANTIATE_TEST_SUITE_P(Drops, UpperLowerWrong,
                         testing::Values(WrongCase{"over the other target", true},
                                         WrongCase{"over no target", false}));

TEST_F(UpperLowerTest, ASinkingItemIsDrawnInFrontOfTheOthers) {
    Script* game = Open("d");
    ASSERT_NE(game, nullptr);
    GameObject* item = Pressable("D");
    ASSERT_NE(item, nullptr);
    const Ref<GameObject> sinking(*item);
    DragTo(item->transform().position(), Centre(*game->targets()[0]));
    // A right drop takes the item off the remaining list at once, leaving 7, and the colliders of
    // those stay off while it sinks.
    EXPECT_EQ(game->remaining().size(), 7u);
    for (const auto& o : game->remaining()) EXPECT_FALSE(ColliderOn(o.get()));
    // After the 0.25 s flight above the target it sinks, the others behind it.
    RunFor(0.3f);
    // At 0.3 s the sinking item has 5 and 6 against 1 and 2 for the rest, so both its picture and
    // its letter lie in front of theirs.
    EXPECT_EQ(Orders(*item), std::make_pair(5, 6));
    for (const auto& o : game->remaining()) EXPECT_EQ(Orders(*o), std::make_pair(1, 2));
    const Vector3 t = game->targets()[0]->transform().position();
    // Now 0.55 s after the drop, the item has come down: its height is the target's plus objMoveUp
    // minus objMoveDown, and the others have their resting orders back.
    RunFor(0.25f);
    EXPECT_NEAR(item->transform().position().x, t.x + game->objMoveCenter, 1e-3f);
    EXPECT_NEAR(item->transform().position().y, t.y + game->objMoveUp - game->objMoveDown, 1e-3f);
    for (const auto& o : game->remaining()) EXPECT_EQ(Orders(*o), std::make_pair(30, 40));
    // Waits for the item to be switched off; by then the answer is counted and the other seven can
    // be pressed again.
    ASSERT_TRUE(RunUntil([&] { return !sinking->activeSelf(); }, 1.0f));
    EXPECT_EQ(game->answerCount(), 1);
    for (const auto& o : game->remaining()) EXPECT_TRUE(ColliderOn(o.get()));
    EXPECT_EQ(effects->Count(LetterClip()), 1);
}

}  // namespace
