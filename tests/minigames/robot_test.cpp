// Charge the robot, played through the real input path by its bot on the
// game screen as content builds it (the object slots pick among the object
// games; this test waits for the robot game).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/SoundLoader.h"
#include "minigames/robot/ChargeRobotLoader.h"
#include "minigames/robot/ChargeTheRobotScript.h"
#include "minigames/robot/RobotBot.h"
#include "minigames/shared/bots/BotInput.h"

using namespace engine;
using robot::ChargeTheRobotScript;

namespace {

class RobotGameTest : public drag_games::DragGameTest {
protected:
    ChargeTheRobotScript* Open(const std::string& letter, const std::string& templateName) {
        OpenGame(letter, templateName);
        // EXPECT is used because ASSERT can't appear in a function that returns a value. Open
        // therefore returns null when the game doesn't turn up within 1 s, and callers assert on
        // the result.
        EXPECT_TRUE(KeepVariantsWith<robot::ChargeRobotLoader>());
        EXPECT_TRUE(RunUntil([] { return InGame<ChargeTheRobotScript>() != nullptr; }, 1.0f))
            << templateName << " holds no robot game";
        ChargeTheRobotScript* g = InGame<ChargeTheRobotScript>();
        if (g) Step();  // its first frame: tiles placed and labelled
        return g;
    }
    static std::string Text(GameObject& tile) {
        return ChargeTheRobotScript::LabelOf(tile)->text();
    }
    // A tile's lock is the enabled flag of its collider.
    static bool Pressable(GameObject& tile) { return tile.GetComponent<Collider2D>()->enabled(); }
    // The first live tile whose label is (or is not) the right letter.
    static GameObject* TileWith(ChargeTheRobotScript& g, bool right) {
        // The Ref and the active state are tested before the label, because a used tile may leave
        // an empty Ref. Comparing the match with right lets one loop serve both searches.
        for (const auto& t : g._allAlphabets)
            if (t && t->activeInHierarchy() && (Text(*t) == g.correctAlphabet) == right)
                return t.get();
        return nullptr;
    }
    // Drags the tile to the point and lets the drop's tweens end.
    void DragTo(GameObject& tile, Vector3 to) {
        bots->input.Drag(tile.transform().position(), to);
        // Drag only starts the movement; frames have to run until the input is free again. A
        // failed ASSERT here leaves this helper but not the calling test.
        ASSERT_TRUE(RunUntil([&] { return !bots->input.busy(); }, 2.0f));
    }
    std::string State(ChargeTheRobotScript& g) { return g.robotAnim->currentStateName(); }
};

// One game for the bot to play; wrongMoves is the number of wrong drops it makes on the way to the
// win.
struct PlayCase {
    const char* letter;
    const char* templateName;
    int wrongMoves;
    const char* capitals;  // right, wrong1, wrong2
};
// GoogleTest finds this by argument type and uses it to describe the case in failure messages.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.templateName << " on " << c.letter;
}

class RobotGamePlay : public RobotGameTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(RobotGamePlay, TheBotChargesTheRobotAndTheGameIsWon) {
    const PlayCase c = GetParam();
    ChargeTheRobotScript* g = Open(c.letter, c.templateName);
    ASSERT_NE(g, nullptr);
    const Ref<ChargeTheRobotScript> game(*g);
    const Ref<GameObject> slot(*GameScreenHandler::Instance()->currentGamePrefab());

    // Three tiles per capital, whatever case the slot gives; the tiles hold
    // the grid's places in some order, labels hidden and locked until entry.
    const std::string right(1, c.capitals[0]);
    EXPECT_EQ(g->correctAlphabet, right);
    EXPECT_EQ(g->wrong1, c.capitals[1]);
    EXPECT_EQ(g->wrong2, c.capitals[2]);
    ASSERT_EQ(g->_allAlphabets.size(), 9u);
    std::map<std::string, int> counts;
    std::vector<Vector3> places;
    for (const auto& t : g->_allAlphabets) {
        ++counts[Text(*t)];
        places.push_back(t->transform().position());
        EXPECT_FALSE(Pressable(*t));
        EXPECT_FLOAT_EQ(ChargeTheRobotScript::LabelOf(*t)->color().a, 0);
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{right, 3},
                                                  {std::string(1, c.capitals[1]), 3},
                                                  {std::string(1, c.capitals[2]), 3}}));
    std::vector<Vector3> grid = g->_alphabetPos;
    auto less = [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(places.begin(), places.end(), less);
    std::sort(grid.begin(), grid.end(), less);
    EXPECT_EQ(places, grid);

    // Robot entry (2 s), then nine tiles at 0.5 s each: pressable, opaque, the hand shown.
    RunFor(2.1f);
    EXPECT_NEAR(g->robot->transform().position().x, -4, 1e-3f);
    EXPECT_FALSE(g->tilesReady());
    ASSERT_TRUE(RunUntil([&] { return g->tilesReady(); }, 5.0f));
    for (const auto& t : g->_allAlphabets) {
        EXPECT_TRUE(Pressable(*t));
        EXPECT_NEAR(ChargeTheRobotScript::LabelOf(*t)->color().a, 1, 1e-3f);
    }
    EXPECT_EQ(effects->Count("robot_letterspawn"), 9);
    ASSERT_GE(g->_instructionKey, 0);
    EXPECT_TRUE(HandInstruction::Instance()->GetHand(g->_instructionKey).MObject);
    EXPECT_EQ(Text(*g->_correctAlphabetCopy), right);

    bots->bot = std::make_unique<autoplay::RobotBot>(*g, autoplay::BotOptions{c.wrongMoves});
    ASSERT_TRUE(RunUntil([&] { return game->_answerCount == 3; }, 40.0f))
        << "last: " << bots->bot->lastAction();
    EXPECT_FALSE(HandInstruction::Instance()->GetHand(g->_instructionKey).MObject);
    EXPECT_EQ(g->wrongDrops(), c.wrongMoves);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(State(*g), g->happyAnim);
    const float chargedAt = Time::time();
    EXPECT_EQ(g->completionsStarted(), 0) << "the victory waits 3 s";
    // The six wrong tiles are locked at once and gone once faded out.
    EXPECT_EQ(g->_allAlphabets.size(), 7u) << "the third right tile is still fading";
    for (const auto& t : g->_allAlphabets) EXPECT_FALSE(Pressable(*t));
    ASSERT_TRUE(RunUntil([&] { return game->completionsStarted() == 1; }, 3.1f));
    EXPECT_NEAR(Time::time() - chargedAt, 3.0f, 0.05f);
    EXPECT_EQ(g->_allAlphabets.size(), 6u);
    for (const auto& t : g->_allAlphabets) {
        EXPECT_NE(Text(*t), right);
        EXPECT_FALSE(t->activeSelf()) << "a leftover tile stays on the stage";
    }
    EXPECT_EQ(State(*g), g->happyAnim);

    const std::string name = SoundLoader::Instance()->GetAlphabetClip(right[0])->name();
    EXPECT_EQ(effects->Count(name), 3);
    EXPECT_EQ(effects->Count("robot_dance"), 1);
    EXPECT_EQ(effects->Count("click"), 3 + c.wrongMoves);
    EXPECT_EQ(effects->Count("victory_1"), 1);

    ExpectOneHandOver(Time::time());
    EXPECT_FALSE(slot);
    EXPECT_EQ(game.get(), nullptr);
}

// The letters cover both ends of the alphabet, where the neighbours lie on one side, and the
// middle, in upper and lower case templates with zero to two wrong moves. The letter becomes the
// test's name, so it may not occur twice in this list.
INSTANTIATE_TEST_SUITE_P(Letters, RobotGamePlay,
                         testing::Values(PlayCase{"A", "UpperObjectGame_0", 0, "ABC"},
                                         PlayCase{"b", "LowerObjectGame_0", 1, "BAC"},
                                         PlayCase{"d", "LowerObjectGame_0", 0, "DCE"},
                                         PlayCase{"M", "UpperObjectGame_0", 2, "MLN"},
                                         PlayCase{"z", "LowerObjectGame_0", 1, "ZXY"}),
                         [](const auto& info) { return std::string(info.param.letter); });

TEST_F(RobotGameTest, EveryMisplacedOrWrongDropIsWrongAndTheRobotAnswersForItsCharge) {
    ChargeTheRobotScript* g = Open("K", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    // The entry and the nine tiles take about 6.5 s, which fits the 8 s limit.
    ASSERT_TRUE(RunUntil([&] { return g->tilesReady(); }, 8.0f));
    const Vector3 spot = g->robotColliderObj->transform().position();

    // A right tile dropped beside the spot, at charge 0: wrong, and it goes back.
    GameObject* rightTile = TileWith(*g, true);
    ASSERT_NE(rightTile, nullptr);
    const Vector3 home = rightTile->transform().position();
    // The drag is started directly and the wait is for the wrong drop, not for DragTo's end of
    // input, so that the checks below catch the tile while it is still on its way home.
    bots->input.Drag(home, {spot.x + 4.5f, spot.y + 2.5f, 0});
    ASSERT_TRUE(RunUntil([&] { return g->wrongDrops() == 1; }, 2.0f));
    // One more frame lets the animator enter the state that the drop asked for.
    Step();
    EXPECT_EQ(State(*g), g->wrongAnim1);
    EXPECT_FALSE(Pressable(*rightTile)) << "every tile is locked during the drop";
    EXPECT_EQ(ChargeTheRobotScript::CanvasOf(*rightTile)->sortingOrder(),
              ChargeTheRobotScript::DraggedOrder);
    // The collider coming back on marks the end of the return, so position and sorting order are
    // checked after it.
    ASSERT_TRUE(RunUntil([&] { return Pressable(*rightTile); }, 2.0f));
    EXPECT_NEAR(Vector3::Distance(rightTile->transform().position(), home), 0, 1e-3f);
    EXPECT_EQ(ChargeTheRobotScript::CanvasOf(*rightTile)->sortingOrder(),
              ChargeTheRobotScript::RestingOrder);
    EXPECT_EQ(g->_answerCount, 0);
    EXPECT_EQ(State(*g), g->idleAnim1) << "the robot returns from its wrong state";

    // Charge 1, then a wrong tile on the spot: wrong state 2; charge 2, wrong state 3.
    const std::vector<std::string> wrongStates{g->wrongAnim2, g->wrongAnim3};
    const std::vector<std::string> idleStates{g->idleAnim2, g->idleAnim3};
    for (int charge = 1; charge <= 2; ++charge) {
        // Three right tiles exist and this loop uses two, so one is found each time.
        DragTo(*TileWith(*g, true), spot);
        ASSERT_TRUE(RunUntil([&] { return g->_answerCount == charge; }, 2.0f));
        Step();
        EXPECT_EQ(State(*g), idleStates[static_cast<size_t>(charge - 1)]);
        // A right drop locks the tiles too, so the next drag has to wait until a wrong tile can be
        // pressed.
        ASSERT_TRUE(RunUntil([&] { return Pressable(*TileWith(*g, false)); }, 2.0f));
        GameObject* wrongTile = TileWith(*g, false);
        bots->input.Drag(wrongTile->transform().position(), spot);
        // The drop beside the spot already counted as one, so charge 1 expects 2 wrong drops and
        // charge 2 expects 3.
        ASSERT_TRUE(RunUntil([&] { return g->wrongDrops() == charge + 1; }, 2.0f));
        Step();
        EXPECT_EQ(State(*g), wrongStates[static_cast<size_t>(charge - 1)]);
        EXPECT_EQ(g->_answerCount, charge) << "a wrong drop charges nothing";
        // Without this wait the next round would try to drag a tile that is still locked.
        ASSERT_TRUE(RunUntil([&] { return Pressable(*wrongTile); }, 2.0f));
    }
    EXPECT_EQ(effects->Count("try_again"), 3);
    // The robot has two of its three charges here, so the dance heard in a won game must not have
    // played.
    EXPECT_EQ(effects->Count("robot_dance"), 0);
}

// After the full charge the leftover tiles take no drop: a finger on one
// during the dance moves nothing and is no wrong move; the robot dances
// on, with stars, until the next slot replaces the game.
TEST_F(RobotGameTest, AfterTheFullChargeTheLeftoverTilesTakeNoDropAndTheDanceGoesOn) {
    ChargeTheRobotScript* g = Open("K", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    const Ref<ChargeTheRobotScript> game(*g);
    ASSERT_TRUE(RunUntil([&] { return g->tilesReady(); }, 8.0f));
    const Vector3 spot = g->robotColliderObj->transform().position();
    GameObject* leftover = TileWith(*g, false);
    ASSERT_NE(leftover, nullptr);
    const Vector3 home = leftover->transform().position();
    for (int charge = 1; charge <= 3; ++charge) {
        ASSERT_TRUE(RunUntil([&] { return Pressable(*TileWith(*g, true)); }, 2.0f));
        DragTo(*TileWith(*g, true), spot);
        ASSERT_TRUE(RunUntil([&] { return g->_answerCount == charge; }, 2.0f));
    }
    // Past the fed tile's 1 s fade, when the tiles used to become pressable again.
    RunFor(1.1f);
    finger->Drag(home, spot, 0.4f);
    RunFor(1.0f);
    EXPECT_EQ(g->wrongDrops(), 0);
    EXPECT_EQ(effects->Count("try_again"), 0);
    EXPECT_EQ(State(*g), g->happyAnim) << "the dance goes on";
    ASSERT_TRUE(RunUntil([&] { return game->completionsStarted() == 1; }, 2.0f));
    ExpectStageAlive([&] { return !game; });
}

// The bot owes wrong moves but no wrong tile is in reach: it drops right
// tiles beside the robot instead of waiting for a wrong one.
TEST_F(RobotGameTest, TheBotMakesItsWrongMovesWithWhatIsInReach) {
    ChargeTheRobotScript* g = Open("K", "UpperObjectGame_0");
    ASSERT_NE(g, nullptr);
    const Ref<ChargeTheRobotScript> game(*g);
    ASSERT_TRUE(RunUntil([&] { return g->tilesReady(); }, 8.0f));
    for (const auto& t : g->_allAlphabets)
        if (Text(*t) != g->correctAlphabet) t->transform().SetPosition({0, -30, 0});
    bots->bot = std::make_unique<autoplay::RobotBot>(*g, autoplay::BotOptions{2});
    ASSERT_TRUE(RunUntil([&] { return game->_answerCount == 3; }, 40.0f))
        << "last: " << bots->bot->lastAction();
    EXPECT_EQ(g->wrongDrops(), 2);
    EXPECT_EQ(effects->Count("try_again"), 2);
}

TEST(RobotNeighbours, EndsOfTheAlphabetTakeTheTwoLettersOnOneSide) {
    using P = std::pair<char, char>;
    // The pair comes in alphabetical order, the order in which the play cases list wrong1 and
    // wrong2: Z gives X and Y, as in "ZXY". B and Y still have a letter on each side, so the
    // one-sided choice applies to A and Z alone.
    EXPECT_EQ(ChargeTheRobotScript::Neighbours('A'), (P{'B', 'C'}));
    EXPECT_EQ(ChargeTheRobotScript::Neighbours('B'), (P{'A', 'C'}));
    EXPECT_EQ(ChargeTheRobotScript::Neighbours('M'), (P{'L', 'N'}));
    EXPECT_EQ(ChargeTheRobotScript::Neighbours('Y'), (P{'X', 'Z'}));
    EXPECT_EQ(ChargeTheRobotScript::Neighbours('Z'), (P{'X', 'Y'}));
}

}  // namespace
