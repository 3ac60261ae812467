// The see-saw case-sorting game on the game screen as content builds it:
// played to the end by its bot on several letters, and hand-made drops for
// the sorting rules (the first drop decides the sides, the other side's
// cups refuse, a drop over no cup), the beam's tilt after a run of drops,
// and the entry's fade-in. The sorting slots' loader is checked on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/SoundLoader.h"
#include "minigames/seesaw/SeeSawBot.h"
#include "minigames/seesaw/SeeSawScript.h"
#include "minigames/shared/bots/DropSpots.h"
#include "minigames/sorting/SortingGameLoader.h"

using namespace engine;

namespace {

class SeeSawTest : public drag_games::DragGameTest {
protected:
    // Opens the sorting slot with the letter as the slot gives it (the
    // sorting slot plays the small letter) and runs until the letters can
    // be pressed.
    SeeSawScript* Open(const std::string& letter) {
        OpenGame(std::string(1, static_cast<char>(std::toupper(letter[0]))), "SortingGame_0");
        KeepVariantsWith<SeeSawScript>();           // the sorting slots hold several games
        GameScreenHandler::CurrentLetter = letter;  // before the slot's game starts
        SeeSawScript* game = nullptr;
        RunUntil(
            [&] {
                game = InGame<SeeSawScript>();
                return game != nullptr;
            },
            3.0f);
        if (!game) return nullptr;
        _game = game;
        EXPECT_TRUE(RunUntil([this] { return Pressable() != nullptr; }, 4.0f));
        return game;
    }
    // The first letter that can be pressed now, with the label text (any when empty).
    GameObject* Pressable(const std::string& text = {}) const {
        for (const auto& l : _game->currentAlphabets())
            if (l && ColliderOn(l.get()) && (text.empty() || Label(*l) == text)) return l.get();
        return nullptr;
    }
    static std::string Label(const GameObject& letter) {
        const ui::Text* t = SeeSawScript::LabelOf(letter);
        return t ? t->text() : "";
    }
    static int Order(const GameObject& letter) {
        return SeeSawScript::CanvasOf(letter)->sortingOrder();
    }
    // A free cup on the side (left or right).
    GameObject* FreeCup(bool left) const {
        for (const auto& c : _game->currentCups())
            if (c && _game->IsLeftCup(*c) == left) return c.get();
        return nullptr;
    }
    static Vector3 Centre(const GameObject& cup) {
        return cup.GetComponent<Collider2D>()->bounds().center();
    }
    // Drops the letter into the cup and runs until the drop has been counted.
    bool DropInto(GameObject& letter, GameObject& cup) {
        const int before = _game->answerCount();
        DragTo(letter.transform().position(), Centre(cup));
        return RunUntil([&] { return _game->answerCount() > before && Pressable() != nullptr; },
                        3.0f);
    }
    std::string LetterClip() const {
        auto c = SoundLoader::Instance()->GetAlphabetClip(_game->currentAlphabet[0]);
        return c ? c->name() : "";
    }

    SeeSawScript* _game = nullptr;
};

struct PlayCase {
    const char* letter;
    int wrongMoves;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.letter << " with " << c.wrongMoves << " wrong moves";
}

class SeeSawPlay : public SeeSawTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(SeeSawPlay, TheBotSortsEveryLetterToItsSide) {
    const PlayCase c = GetParam();
    SeeSawScript* game = Open(c.letter);
    ASSERT_NE(game, nullptr);
    const Ref<SeeSawScript> alive(*game);
    ASSERT_EQ(game->totalAnswers(), 8);
    const std::string upper(1, static_cast<char>(std::toupper(c.letter[0])));
    const std::string lower(1, static_cast<char>(std::tolower(c.letter[0])));
    int capitals = 0;
    for (const auto& l : game->allLetters()) capitals += Label(*l) == upper;
    EXPECT_EQ(capitals, 4);

    bots->bot = std::make_unique<autoplay::SeeSawBot>(*game, autoplay::BotOptions{c.wrongMoves});
    ASSERT_TRUE(RunUntil([&] { return game->answerCount() == 8; }, 40.0f))
        << "last: " << bots->bot->lastAction();
    const float lastAt = Time::time();
    // The mascot jumps, and the victory follows 1 s after the last letter.
    ASSERT_TRUE(RunUntil([&] { return effects->Count("victory_4") > 0; }, 2.0f));
    const float victoryAt = Time::time();
    EXPECT_NEAR(victoryAt - lastAt, 1.0f, 0.05f);
    ASSERT_TRUE(alive);

    EXPECT_EQ(game->answerCount(), 8);
    EXPECT_EQ(game->leftCount(), 4);
    EXPECT_EQ(game->rightCount(), 4);
    EXPECT_EQ(game->rotateValue, 0);
    EXPECT_NEAR(game->rod->transform().rotationZ(), 0, 1e-3f);
    EXPECT_EQ(std::set<std::string>({game->temp1, game->temp2}),
              std::set<std::string>({upper, lower}));
    // Every cup holds one letter of the case it was named after, sunk in (order -10).
    for (const auto& cup : game->allCups()) {
        const bool left = game->IsLeftCup(*cup);
        EXPECT_EQ(cup->name(), game->allCups()[left ? 0 : 7]->name()) << "one case a side";
        int held = 0;
        for (Transform* child : cup->transform().children()) {
            if (!SeeSawScript::LabelOf(child->gameObject())) continue;
            ++held;
            EXPECT_EQ(Label(child->gameObject()), cup->name());
            EXPECT_EQ(Order(child->gameObject()), SeeSawScript::PlacedOrder);
        }
        EXPECT_EQ(held, 1) << cup->name();
    }
    EXPECT_EQ(effects->Count(LetterClip()), 8) << LetterClip();
    EXPECT_EQ(effects->Count("click"), 8 + c.wrongMoves);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(effects->Count("seesaw_instruction"), 1);
    EXPECT_GE(effects->Count("seesaw_move"), 2);
    EXPECT_EQ(game->dinoAnim->currentStateName(), SeeSawScript::jumpingAnim);

    // One completion: the next slot is asked for 3.5 s after the victory.
    ExpectOneHandOver(victoryAt);
}

INSTANTIATE_TEST_SUITE_P(Letters, SeeSawPlay,
                         testing::Values(PlayCase{"e", 2}, PlayCase{"w", 0}, PlayCase{"m", 3},
                                         PlayCase{"i", 1}, PlayCase{"B", 0}));

struct TiltCase {
    const char* what;
    std::vector<bool> toLeft;  // where each letter goes (the first decides the sides)
    std::vector<int> tilts;    // the beam after each drop
};
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.what;
}

class SeeSawTilt : public SeeSawTest, public testing::WithParamInterface<TiltCase> {};

TEST_P(SeeSawTilt, TheBeamLeansTowardsTheHeavierSide) {
    const TiltCase c = GetParam();
    SeeSawScript* game = Open("e");
    ASSERT_NE(game, nullptr);
    std::string firstCase;
    for (size_t i = 0; i < c.toLeft.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "drop " << i + 1);
        const bool left = c.toLeft[i];
        // The first letter gives its side its case; later ones follow it.
        std::string want;
        if (i > 0) want = left == c.toLeft[0] ? firstCase : (firstCase == "E" ? "e" : "E");
        GameObject* letter = Pressable(want);
        GameObject* cup = FreeCup(left);
        ASSERT_TRUE(letter && cup);
        if (i == 0) firstCase = Label(*letter);
        const int movesBefore = effects->Count("seesaw_move");
        ASSERT_TRUE(DropInto(*letter, *cup));
        EXPECT_EQ(game->rotateValue, c.tilts[i]);
        EXPECT_NEAR(game->rod->transform().rotationZ(), static_cast<float>(c.tilts[i]), 1e-3f);
        const bool turned = i == 0 || c.tilts[i] != c.tilts[i - 1];
        EXPECT_EQ(effects->Count("seesaw_move") - movesBefore, turned ? 1 : 0);
    }
    EXPECT_EQ(game->temp1, firstCase);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SeeSawTilt,
    testing::Values(TiltCase{"left four times", {true, true, true, true}, {8, 16, 25, 25}},
                    TiltCase{"left then right", {true, false}, {8, 0}},
                    TiltCase{"right, right, left", {false, false, true}, {-8, -16, -8}}));

TEST_F(SeeSawTest, TheFirstLetterDecidesTheSidesAndTheOtherSideRefusesIt) {
    SeeSawScript* game = Open("m");
    ASSERT_NE(game, nullptr);
    // The first letter, whatever its case, goes into a right-hand cup.
    GameObject* first = Pressable();
    ASSERT_NE(first, nullptr);
    const std::string firstCase = Label(*first);
    ASSERT_TRUE(DropInto(*first, *FreeCup(false)));
    EXPECT_EQ(game->temp1, firstCase);
    for (const auto& cup : game->allCups())
        EXPECT_EQ(cup->name(), game->IsLeftCup(*cup) ? game->temp2 : game->temp1);
    EXPECT_FALSE(HandInstruction::Instance()->GetHand(game->instructionKey()).MObject);

    // A letter of the same case over a left cup is refused and flies back.
    GameObject* same = Pressable(firstCase);
    ASSERT_NE(same, nullptr);
    const Vector3 home = same->transform().position();
    DragTo(home, Centre(*FreeCup(true)));
    EXPECT_EQ(effects->Count("try_again"), 1);
    const std::string& state = game->dinoAnim->currentStateName();
    EXPECT_TRUE(state == SeeSawScript::wrongAnim1 || state == SeeSawScript::wrongAnim2) << state;
    for (const auto& cup : game->currentCups()) EXPECT_FALSE(ColliderOn(cup.get()));
    ASSERT_TRUE(RunUntil([&] { return ColliderOn(same); }, 2.0f));
    EXPECT_LT((same->transform().position() - home).Magnitude(), 1e-3f);
    EXPECT_EQ(Order(*same), SeeSawScript::ReturnedOrder);
    for (const auto& cup : game->currentCups()) EXPECT_TRUE(ColliderOn(cup.get()));
    EXPECT_EQ(game->answerCount(), 1);

    // Over a free cup of its own side it is taken.
    ASSERT_TRUE(DropInto(*same, *FreeCup(false)));
    EXPECT_EQ(game->answerCount(), 2);
    EXPECT_EQ(same->transform().parent()->gameObject().name(), firstCase);
}

TEST_F(SeeSawTest, ADropOverNoCupLeavesTheCupsOn) {
    SeeSawScript* game = Open("w");
    ASSERT_NE(game, nullptr);
    GameObject* letter = Pressable();
    ASSERT_NE(letter, nullptr);
    const Vector3 home = letter->transform().position();
    std::vector<const Collider2D*> cups;
    for (const auto& cup : game->allCups()) cups.push_back(cup->GetComponent<Collider2D>());
    const Vector3 size = letter->GetComponent<Collider2D>()->bounds().size();
    auto spot = autoplay::FreeSpot({size.x / 2, size.y / 2}, cups);
    ASSERT_TRUE(spot);
    DragTo(home, *spot);
    EXPECT_EQ(effects->Count("try_again"), 1);
    for (const auto& cup : game->currentCups()) EXPECT_TRUE(ColliderOn(cup.get())) << cup->name();
    for (const auto& l : game->currentAlphabets()) EXPECT_FALSE(ColliderOn(l.get()));
    ASSERT_TRUE(RunUntil([&] { return ColliderOn(letter); }, 2.0f));
    EXPECT_LT((letter->transform().position() - home).Magnitude(), 1e-3f);
    EXPECT_EQ(game->answerCount(), 0);
    EXPECT_EQ(game->temp1, "") << "nothing is decided yet";
}

TEST_F(SeeSawTest, TheOtherLabelsFadeInTogetherAFifthOfASecondAfterTheFirst) {
    OpenGame("A", "SortingGame_0");
    ASSERT_TRUE(KeepVariantsWith<SeeSawScript>());
    SeeSawScript* game = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            game = InGame<SeeSawScript>();
            return game && !game->allLetters().empty();
        },
        3.0f));
    auto alpha = [&](size_t k) { return SeeSawScript::LabelOf(*game->allLetters()[k])->color().a; };
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(alpha(k), 0) << "labels start transparent";
    for (const auto& l : game->allLetters()) EXPECT_FALSE(ColliderOn(l.get()));
    ASSERT_TRUE(RunUntil([&] { return alpha(0) > 0; }, 2.5f));
    const float firstAt = Time::time();
    RunUntil([&] { return alpha(1) > 0; }, 1.0f);
    EXPECT_NEAR(Time::time() - firstAt, 0.3f, 0.05f);
    for (size_t k = 2; k < 8; ++k) EXPECT_FLOAT_EQ(alpha(k), alpha(1)) << "letter " << k;
    // The hand carries an opaque copy of the first letter to the first cup,
    // and the letters become pressable.
    HandInstruction* hands = HandInstruction::Instance();
    ASSERT_GT(hands->handCount(), 0);
    GameObject* hand = hands->GetHand(game->instructionKey()).MObject.get();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->transform().childCount(), 2);  // its picture and the copy
    const GameObject& copy = hand->transform().GetChild(1).gameObject();
    EXPECT_EQ(SeeSawScript::LabelOf(copy)->color().a, 1);
    EXPECT_FALSE(ColliderOn(&copy));
    for (const auto& l : game->allLetters()) EXPECT_TRUE(ColliderOn(l.get()));
}

// The sorting slot's loader on its own: it instantiates one of its games,
// each of them over enough loads, as its own child.
class SortingLoaderTest : public testing_harness::HarnessTest {};

TEST_F(SortingLoaderTest, PicksEachOfItsGamesAsItsChild) {
    GameObject& a = GameObject::CreateTemplate("SortA");
    GameObject& b = GameObject::CreateTemplate("SortB");
    GameObject& slot = GameObject::CreateTemplate("SortingGame_0");
    auto& loader = slot.AddComponent<SortingGameLoader>();
    loader.gamePrefabs = {[&a] { return TemplateBuild::Ready(&a); },
                          [&b] { return TemplateBuild::Ready(&b); }};
    std::set<std::string> picked;
    for (int i = 0; i < 30; ++i) {
        GameObject& made = Instantiate(slot);
        Step();
        GameObject* game = made.GetComponent<SortingGameLoader>()->currentGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->transform().parent(), &made.transform());
        picked.insert(game->name().substr(0, 5));
        Destroy(made);
        Step();
    }
    EXPECT_EQ(picked, (std::set<std::string>{"SortA", "SortB"}));

    GameObject& empty = Instantiate(GameObject::CreateTemplate("SortingGame_1"));
    empty.AddComponent<SortingGameLoader>();
    Step();
    EXPECT_EQ(empty.GetComponent<SortingGameLoader>()->currentGame(), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "no sorting game to pick"), 1);
}

}  // namespace
