// Pop the balls, played through the real input path by its bot on the game
// screen as content builds it, plus the distractor rule on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "DragGameWorld.h"
#include "common/HandInstruction.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextMesh.h"
#include "flow/SoundLoader.h"
#include "minigames/balls/BallMotion.h"
#include "minigames/balls/Balls.h"
#include "minigames/balls/BallsBot.h"
#include "minigames/balls/DynamicColliders.h"
#include "minigames/balls/PopTheballs_GameManager.h"
#include "minigames/balls/PopTheballs_Nozzle.h"
#include "minigames/shared/ScreenButtons.h"
#include "minigames/shared/VictoryAnim.h"
#include "minigames/shared/bots/BotInput.h"

using namespace engine;
using balls::PopTheballs_GameManager;
using balls::PopTheballs_Nozzle;

namespace {

// ---------------------------------------------------------------- distractors

// Every small letter: the distractors are the letters within five places
// of it, never itself, never "b" for "d" nor "d" for "b"; four distinct ones
// per game, and over many games every candidate turns up.
std::set<char> Candidates(char letter) {
    std::set<char> out;
    for (char g = 'a'; g <= 'z'; ++g)
        if (g != letter && std::abs(g - letter) <= 5 && !(letter == 'd' && g == 'b') &&
            !(letter == 'b' && g == 'd'))
            out.insert(g);
    return out;
}

class DistractorRule : public testing::TestWithParam<char> {};

TEST_P(DistractorRule, FourDistinctNeighboursCoveringTheWholeRange) {
    const char letter = GetParam();
    const std::set<char> candidates = Candidates(letter);
    ASSERT_GE(candidates.size(), 4u);
    Random::InitState(7);
    std::set<char> seen;
    for (int game = 0; game < 300; ++game) {
        std::vector<char> used;
        for (int k = 0; k < 4; ++k) {
            const char g = PopTheballs_Nozzle::DistractorLetter(letter, used);
            ASSERT_TRUE(candidates.count(g)) << "drew '" << g << "'";
            seen.insert(g);
        }
        ASSERT_EQ(std::set<char>(used.begin(), used.end()).size(), 4u) << "all four differ";
    }
    EXPECT_EQ(seen, candidates) << "every candidate turns up";
}

INSTANTIATE_TEST_SUITE_P(Letters, DistractorRule, testing::Range('a', static_cast<char>('z' + 1)),
                         [](const auto& info) { return std::string(1, info.param); });

TEST(DistractorRuleExamples, TheRangesAtTheEndsAndInTheMiddle) {
    EXPECT_EQ(Candidates('a'), (std::set<char>{'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(Candidates('z'), (std::set<char>{'u', 'v', 'w', 'x', 'y'}));
    EXPECT_EQ(Candidates('m'), (std::set<char>{'h', 'i', 'j', 'k', 'l', 'n', 'o', 'p', 'q', 'r'}));
    EXPECT_EQ(Candidates('d'), (std::set<char>{'a', 'c', 'e', 'f', 'g', 'h', 'i'}));
}

TEST(DistractorRuleLimits, ARangeUsedUpOrANonLetterGivesNothing) {
    std::vector<char> used{'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(PopTheballs_Nozzle::DistractorLetter('a', used), '\0');
    // A draw that finds nothing must leave the list as it was.
    EXPECT_EQ(used.size(), 5u);
    std::vector<char> none;
    EXPECT_EQ(PopTheballs_Nozzle::DistractorLetter('A', none), '\0')
        << "the rule takes small letters";
    EXPECT_TRUE(none.empty());
}

// ---------------------------------------------------------------- the game

class BallsGameTest : public drag_games::BotGameTest {
protected:
    PopTheballs_GameManager* Open(const std::string& letter, const std::string& templateName) {
        OpenGame(letter, templateName);
        EXPECT_TRUE(RunUntil([] { return InGame<PopTheballs_GameManager>() != nullptr; }, 1.0f));
        PopTheballs_GameManager* m = InGame<PopTheballs_GameManager>();
        EXPECT_NE(m, nullptr);
        Step();
        return m;
    }
    // Runs until every ball is out and the hand was asked for.
    PopTheballs_Nozzle& WaitForBalls(PopTheballs_GameManager& m) {
        PopTheballs_Nozzle& nozzle = *m.nozzle;
        EXPECT_TRUE(RunUntil([&] { return nozzle.instructionShown(); }, 6.0f));
        return nozzle;
    }
    void Play(PopTheballs_GameManager& m, int wrongMoves) {
        bots->bot = std::make_unique<autoplay::BallsBot>(m, autoplay::BotOptions{wrongMoves});
    }
    static int Tagged(const char* tag) {
        return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size());
    }
    // Taps the ball where it is (nothing else on that spot), or at a point,
    // and waits for the release.
    void TapNow(GameObject& ball) { TapNow(ball, ball.transform().position()); }
    void TapNow(GameObject&, Vector3 at) {
        bots->input.Tap(at);
        RunFrames(3);
    }
    // A live ball with the tag that no other ball overlaps, or null.
    static GameObject* ClearBall(PopTheballs_Nozzle& nozzle, const char* tag) {
        for (const auto& b : nozzle._allBalls)
            if (b && !b->isDestroyRequested() && b->CompareTag(tag) &&
                Physics2D::OverlapPointAll(b->transform().position().XY()).size() == 1)
                return b.get();
        return nullptr;
    }
};

struct PlayCase {
    const char* letter;        // as the slot gives it
    const char* templateName;  // UpperTappingGame_1 gives capitals, LowerTappingGame_1 small ones
    // Wrong taps the bot makes on the way; the test expects one "try_again" clip for each.
    int wrongMoves;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.templateName << " on " << c.letter;
}

// BallsGameTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BallsGamePlay : public BallsGameTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(BallsGamePlay, TheBotPopsEveryLetterBallAndTheGameIsWon) {
    const PlayCase c = GetParam();
    PopTheballs_GameManager* m = Open(c.letter, c.templateName);
    ASSERT_NE(m, nullptr);
    const Ref<PopTheballs_GameManager> manager(*m);
    const Ref<GameObject> game(*GameScreenHandler::Instance()->currentGamePrefab());
    PopTheballs_Nozzle& nozzle = WaitForBalls(*m);

    // Six balls carry the letter in the slot's case, four carry distinct
    // neighbours in the same case; the tags follow the labels.
    const char letter = c.letter[0];
    const bool capital = std::isupper(static_cast<unsigned char>(letter)) != 0;
    ASSERT_EQ(nozzle._allBalls.size(), 10u);
    ASSERT_EQ(nozzle.labels().size(), 10u);
    std::set<std::string> distractors;
    for (size_t i = 0; i < 10; ++i) {
        GameObject& ball = *nozzle._allBalls[i];
        const std::string text = ball.GetComponentInChildren<TextMesh>(true)->text();
        EXPECT_EQ(text, nozzle.labels()[i]);
        ASSERT_EQ(text.size(), 1u);
        if (i < 6) {
            EXPECT_EQ(text[0], letter) << "ball " << i;
            EXPECT_TRUE(ball.CompareTag(balls::DestroyableTag));
            continue;
        }
        EXPECT_TRUE(ball.CompareTag(balls::UndestroyableTag));
        EXPECT_EQ(std::isupper(static_cast<unsigned char>(text[0])) != 0, capital) << text;
        const char small = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        EXPECT_NE(small, l);
        EXPECT_LE(std::abs(small - l), 5) << text;
        if (l == 'd') {
            EXPECT_NE(small, 'b');
        }
        if (l == 'b') {
            EXPECT_NE(small, 'd');
        }
        distractors.insert(text);
    }
    EXPECT_EQ(distractors.size(), 4u);
    EXPECT_EQ(nozzle._ball.get(), nozzle._allBalls[0].get()) << "the hand's ball is the first";
    EXPECT_EQ(Tagged(balls::DestroyableTag), 6);

    Play(*m, c.wrongMoves);
    ASSERT_TRUE(RunUntil([&] { return manager->victoryStarted(); }, 40.0f))
        << "last: " << bots->bot->lastAction();
    const float victoryAt = Time::time();
    EXPECT_EQ(m->popped(), 6);
    EXPECT_EQ(effects->Count("try_again"), c.wrongMoves);
    EXPECT_EQ(m->completionsStarted(), 1);

    // The clean-up pops the four others (counted below), and the next slot
    // loads once, 3.5 s after the victory.
    ExpectOneHandOver(victoryAt);
    EXPECT_FALSE(game);
    EXPECT_EQ(manager.get(), nullptr);

    const std::string name = SoundLoader::Instance()->GetAlphabetClip(letter)->name();
    EXPECT_EQ(effects->Count("poptheball_popall"), 1);
    EXPECT_EQ(effects->Count("poptheball_instruction"), 1);
    EXPECT_EQ(effects->Count(name), 1 + 6) << "after the instruction and at every pop";
    EXPECT_EQ(effects->Count("poptheball_pop"), 6 + 4);
    EXPECT_EQ(effects->Count("victory_1"), 1);
}

// Each letter's case matches what its template gives. The list has both cases, the barred pair
// through B and d, the end of the alphabet, and zero to three wrong taps.
INSTANTIATE_TEST_SUITE_P(
    Letters, BallsGamePlay,
    testing::Values(PlayCase{"a", "LowerTappingGame_1", 0}, PlayCase{"B", "UpperTappingGame_1", 2},
                    PlayCase{"d", "LowerTappingGame_1", 1}, PlayCase{"M", "UpperTappingGame_1", 0},
                    PlayCase{"z", "LowerTappingGame_1", 3}, PlayCase{"Z", "UpperTappingGame_1", 1}),
    [](const auto& info) {
        // Gives names such as a_small and B_capital, so z and Z differ by more than their case.
        return std::string(info.param.letter) +
               (std::isupper(info.param.letter[0]) ? "_capital" : "_small");
    });

// Calls the manager's steps directly instead of tapping, so that the moments between pop, removal
// and victory can be checked one by one.
TEST_F(BallsGameTest, ThePoppedLastLetterBallNoLongerCountsSoTheVictoryFollows) {
    PopTheballs_GameManager* m = Open("k", "LowerTappingGame_1");
    ASSERT_NE(m, nullptr);
    PopTheballs_Nozzle& nozzle = WaitForBalls(*m);
    // Pop five letter balls directly, leaving one.
    int left = 6;
    // `left` falls from 6 to 1, so the last letter ball is spared. The loop walks the nozzle's own
    // list, so DestroyProcess must not add or erase entries in it.
    for (const auto& b : nozzle._allBalls)
        if (b && b->CompareTag(balls::DestroyableTag) && left > 1) {
            m->DestroyProcess(b.get());
            --left;
        }
    // Longer than the 0.1 s removal delay, so the five popped balls are gone before the count.
    RunFor(0.3f);
    ASSERT_EQ(Tagged(balls::DestroyableTag), 1);
    EXPECT_FALSE(m->victoryStarted());

    // The assertion above guarantees that there is a first element.
    GameObject* last = GameObject::FindGameObjectsWithTag(balls::DestroyableTag)[0];
    // Taken before the pop, so that the removal can be seen without touching a dangling pointer.
    const Ref<GameObject> lastRef(*last);
    m->DestroyProcess(last);
    // At the moment of the pop it stops counting, though it is removed only 0.1 s later.
    EXPECT_EQ(Tagged(balls::DestroyableTag), 0);
    EXPECT_TRUE(lastRef);
    // No tap took place, so the test starts the victory check itself.
    nozzle.StartRoutine(m->PlayAgainProcess());
    nozzle.StartRoutine(m->PlayAgainProcess());  // a second check starts nothing more
    // 0.05 s falls inside the 0.1 s wait; the next 0.1 s brings the total to 0.15 s, past both the
    // wait and the ball's removal.
    RunFor(0.05f);
    EXPECT_FALSE(m->victoryStarted()) << "the check waits 0.1 s";
    RunFor(0.1f);
    EXPECT_TRUE(m->victoryStarted());
    EXPECT_FALSE(lastRef);
    EXPECT_EQ(m->completionsStarted(), 1);
    EXPECT_EQ(effects->Count("victory_1"), 1);
}

// One wrong tap followed by one right one, made by hand with no bot set, to show that a mistake
// costs nothing and the game goes on.
TEST_F(BallsGameTest, AWrongTapBeforeAnyPopOnlyShakesAndAFirstTapHidesTheFollowingHand) {
    PopTheballs_GameManager* m = Open("m", "LowerTappingGame_1");
    ASSERT_NE(m, nullptr);
    PopTheballs_Nozzle& nozzle = WaitForBalls(*m);

    // The hand follows the first letter ball as it flies.
    ASSERT_NE(nozzle.hand(), nullptr);
    const Vector3 from = nozzle._ball->transform().position();
    RunFor(0.5f);
    const Vector3 now = nozzle._ball->transform().position();
    // Without real movement the two checks below would also pass for a hand that stands still.
    EXPECT_GT(Vector2::Distance(from.XY(), now.XY()), 0.5f) << "the ball flies";
    EXPECT_NEAR(nozzle.hand()->transform().position().x, now.x, 1e-3f);
    EXPECT_NEAR(nozzle.hand()->transform().position().y, now.y, 1e-3f);

    GameObject* wrong = nullptr;
    // The predicate stores the ball it finds, so `wrong` is set as soon as the wait succeeds and
    // is tapped before the balls move on.
    ASSERT_TRUE(
        RunUntil([&] { return (wrong = ClearBall(nozzle, balls::UndestroyableTag)); }, 5.0f));
    TapNow(*wrong);
    EXPECT_EQ(effects->Count("try_again"), 1);
    EXPECT_EQ(nozzle.hand(), nullptr) << "the first tap on any ball hides the hand";
    EXPECT_FALSE(nozzle.isReadyCall);
    // Gives a late pop or victory time to show before the checks that nothing happened.
    RunFor(1.0f);
    EXPECT_EQ(m->popped(), 0);
    EXPECT_EQ(Tagged(balls::DestroyableTag), 6);
    EXPECT_EQ(Tagged(balls::UndestroyableTag), 4) << "nothing popped";
    EXPECT_EQ(effects->Count("poptheball_pop"), 0);
    EXPECT_FALSE(m->victoryStarted());

    GameObject* right = nullptr;
    // Searched for afresh, since the balls have moved during the wait.
    ASSERT_TRUE(RunUntil([&] { return (right = ClearBall(nozzle, balls::DestroyableTag)); }, 5.0f));
    TapNow(*right);
    EXPECT_EQ(m->popped(), 1);
    // The flag was false after the wrong tap and turns true with the first real pop.
    EXPECT_TRUE(nozzle.isReadyCall);
    EXPECT_EQ(effects->Count("poptheball_pop"), 1);
}

// No ball comes within reach of the back button (its corner is walled off),
// on any screen shape; the block goes with the other walls.
class BallsCorner : public BallsGameTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override {
        Screen::Reset();
        BallsGameTest::TearDown();
    }
};

TEST_P(BallsCorner, NoBallFliesUnderTheBackButton) {
    const auto [width, height] = GetParam();
    Screen::SetResolution(width, height);
    PopTheballs_GameManager* m = Open("o", "LowerTappingGame_1");
    ASSERT_NE(m, nullptr);
    PopTheballs_Nozzle& nozzle = WaitForBalls(*m);
    const std::optional<Rect> button = minigames::BackButtonWorldRect();
    ASSERT_TRUE(button);
    int frames = 0, near = 0;
    for (; frames < 60 * 25; ++frames) {
        Step();
        for (const auto& b : nozzle._allBalls) {
            if (!b) continue;
            const Vector2 c = b->transform().position().XY();
            const float r =
                b->GetComponent<CircleCollider2D>()->radius() * b->transform().lossyScale().x;
            // Distance from the ball's centre to the button's rectangle.
            const float dx = std::max({button->x - c.x, 0.0f, c.x - button->xMax()});
            const float dy = std::max({button->y - c.y, 0.0f, c.y - button->yMax()});
            if (std::hypot(dx, dy) < r) ++near;
        }
    }
    EXPECT_EQ(near, 0) << "ball frames within reach of the back button, of " << frames;
    auto* walls = Camera::main()->gameObject().GetComponent<balls::DynamicColliders>();
    ASSERT_TRUE(walls && walls->buttonCollider);
    const Ref<GameObject> block = walls->buttonCollider;
    Destroy(GameScreenHandler::Instance()->currentGamePrefab());
    RunFrames(2);
    EXPECT_FALSE(block);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BallsCorner,
                         testing::Values(std::pair{1280, 720}, std::pair{1024, 768},
                                         std::pair{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// Where a letter ball and a distractor overlap, a tap judges the one drawn
// on top (and only that one shakes), whichever was shot first.
struct StackCase {
    const char* what;
    bool letterOnTop;
};
void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.what;
}

class BallsStack : public BallsGameTest, public testing::WithParamInterface<StackCase> {};

TEST_P(BallsStack, ATapJudgesTheBallDrawnOnTop) {
    PopTheballs_GameManager* m = Open("g", "LowerTappingGame_1");
    ASSERT_NE(m, nullptr);
    PopTheballs_Nozzle& nozzle = WaitForBalls(*m);
    // A letter ball (shot first, so drawn lower) and a distractor; for the
    // other case the letter ball is lifted over it.
    GameObject* letter = nozzle._allBalls[1].get();
    GameObject* other = nozzle._allBalls[8].get();
    ASSERT_TRUE(letter->CompareTag(balls::DestroyableTag));
    ASSERT_TRUE(other->CompareTag(balls::UndestroyableTag));
    if (GetParam().letterOnTop)
        for (RendererComponent* r : letter->GetComponentsInChildren<RendererComponent>())
            r->SetSortingOrder(r->sortingOrder() + 100);
    // Both held still, overlapping, away from every other ball.
    for (const auto& b : nozzle._allBalls)
        if (b.get() != letter && b.get() != other) b->transform().SetPosition({0, -30, 0});
    for (GameObject* b : {letter, other}) {
        b->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        b->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        b->transform().SetLocalScale({2, 2, 0});
    }
    letter->transform().SetPosition({-1.0f, 0, 0});
    other->transform().SetPosition({-0.2f, 0, 0});
    Step();
    const Vector3 both{-0.6f, 0, 0};
    ASSERT_EQ(Physics2D::OverlapPointAll(both.XY()).size(), 2u);
    GameObject* top = GetParam().letterOnTop ? letter : other;
    EXPECT_EQ(nozzle.BallAt(both.XY()), top);
    const Vector3 letterAt = letter->transform().position();
    const Vector3 otherAt = other->transform().position();
    TapNow(*top, both);
    if (GetParam().letterOnTop) {
        EXPECT_EQ(m->popped(), 1);
        EXPECT_EQ(effects->Count("try_again"), 0);
    } else {
        EXPECT_EQ(m->popped(), 0) << "the letter ball under it was popped";
        EXPECT_EQ(effects->Count("try_again"), 1);
        float shook = 0, moved = 0;
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            shook = std::max(shook, std::fabs(other->transform().position().x - otherAt.x));
            moved = std::max(moved, std::fabs(letter->transform().position().x - letterAt.x));
        }
        EXPECT_GT(shook, 0.02f) << "the ball on top shakes";
        EXPECT_LT(moved, 1e-4f) << "not the one under it";
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, BallsStack,
                         testing::Values(StackCase{"a distractor over a letter ball", false},
                                         StackCase{"a letter ball over a distractor", true}));

// Six quick pops while the distractors are still being shot: the win stops
// the nozzle, so no ball flies in over the victory, no instruction or hand
// comes after it, and every ball left is popped away.
TEST_F(BallsGameTest, AWinDuringTheShootingStopsTheNozzleAndClearsTheRest) {
    PopTheballs_GameManager* m = Open("k", "LowerTappingGame_1");
    ASSERT_NE(m, nullptr);
    PopTheballs_Nozzle& nozzle = *m->nozzle;
    // The first letter balls popped before the sixth is out: no win yet.
    ASSERT_TRUE(RunUntil([&] { return nozzle._allBalls.size() == 2; }, 4.0f));
    for (const auto& b : nozzle._allBalls) m->DestroyProcess(b.get());
    nozzle.StartRoutine(m->PlayAgainProcess());
    RunFor(0.15f);
    EXPECT_FALSE(m->victoryStarted()) << "won with letter balls still to come";

    ASSERT_TRUE(RunUntil([&] { return nozzle._allBalls.size() == 7; }, 2.0f));
    for (const auto& b : nozzle._allBalls)
        if (b && b->CompareTag(balls::DestroyableTag)) m->DestroyProcess(b.get());
    nozzle.StartRoutine(m->PlayAgainProcess());
    ASSERT_TRUE(RunUntil([&] { return m->victoryStarted(); }, 0.5f));
    EXPECT_TRUE(nozzle.stopped());
    const size_t shot = nozzle._allBalls.size();
    EXPECT_LT(shot, 10u);
    const Ref<PopTheballs_Nozzle> alive(nozzle);
    RunFor(3.3f);  // up to just before the next slot
    ASSERT_TRUE(alive);
    EXPECT_EQ(nozzle._allBalls.size(), shot) << "a ball was shot after the win";
    EXPECT_EQ(effects->Count("poptheball_instruction"), 0);
    EXPECT_EQ(nozzle.hand(), nullptr);
    EXPECT_FALSE(nozzle.instructionShown());
    EXPECT_EQ(effects->Count("victory_1"), 1);
    EXPECT_LT(nozzle.transform().position().y, -9.0f) << "the nozzle sank away";
    // What is left is popped away (or goes with the game when the next slot comes).
    int popping = 0;
    for (const auto& b : nozzle._allBalls) popping += b && !b->isDestroyRequested();
    EXPECT_LE(popping, 1);
    ASSERT_TRUE(RunUntil([&] { return !alive; }, 3.0f));
    EXPECT_EQ(Tagged(balls::UndestroyableTag), 0) << "a distractor flies on";
}

// Samples the balls once a second for twelve seconds, after checking the walls that hold them in.
TEST_F(BallsGameTest, BallsStayInsideTheWallsAtAFollowableSpeedWithUprightLabels) {
    PopTheballs_GameManager* m = Open("c", "LowerTappingGame_1");
    ASSERT_NE(m, nullptr);
    // The walls lie just outside the four edges of the view.
    auto* walls = Camera::main()->gameObject().GetComponent<balls::DynamicColliders>();
    ASSERT_NE(walls, nullptr);
    RunFrames(1);
    const Rect view = minigames::ScreenWorldRect();
    // screenSize holds half the view, measured from its centre, hence the doubling.
    EXPECT_NEAR(walls->screenSize.x * 2, view.width, 1e-3f);
    EXPECT_NEAR(walls->screenSize.y * 2, view.height, 1e-3f);
    const Bounds right = walls->rightCollider->GetComponent<BoxCollider2D>()->bounds();
    const Bounds top = walls->topCollider->GetComponent<BoxCollider2D>()->bounds();
    // The wall's inner face touches the view's edge and its thickness of 4 lies outside.
    EXPECT_NEAR(right.min.x, view.xMax(), 1e-3f);
    EXPECT_NEAR(right.size().y, view.height, 1e-3f);
    EXPECT_NEAR(top.min.y, view.yMax(), 1e-3f);
    EXPECT_NEAR(top.size().x, view.width, 1e-3f);
    EXPECT_NEAR(right.size().x, 4, 1e-3f);

    PopTheballs_Nozzle& nozzle = WaitForBalls(*m);
    // Spins one ball on purpose, so that the upright label is tested on a body that really turns;
    // the check after the loop confirms that it did.
    nozzle._allBalls[3]->GetComponent<Rigidbody2D>()->SetAngularVelocity(400);
    for (int second = 0; second < 12; ++second) {
        RunFor(1.0f);
        for (const auto& b : nozzle._allBalls) {
            const Vector3 p = b->transform().position();
            // Tests the ball's centre, so its rim may reach past the edge.
            EXPECT_TRUE(p.x > view.x && p.x < view.xMax() && p.y > view.y && p.y < view.yMax())
                << b->name() << " at " << p.x << ", " << p.y;
            const auto* motion = b->GetComponent<balls::BallMotion>();
            const float speed = b->GetComponent<Rigidbody2D>()->velocity().Magnitude();
            // A contact in the last step may have slowed or sped it; the keeper
            // corrects that on the next step.
            EXPECT_GE(speed, motion->minSpeed * 0.5f);
            // The first three samples skip the upper limit, because the launch is faster than the
            // cruising speed; the fourth, after 4 s, is the first to be held to it.
            if (second >= 3) {
                EXPECT_LE(speed, motion->cruiseSpeed * 1.5f) << "settled from the launch";
            }
            const float upright =
                b->GetComponentInChildren<balls::Balls>()->transform().rotationZ();
            // remainder gives the distance to the nearest full turn: 359.5 becomes -0.5 and
            // passes, where a plain comparison would fail.
            EXPECT_LE(std::fabs(std::remainder(upright, 360.0f)), 1.0f + 1e-3f);
        }
    }
    EXPECT_GT(std::fabs(nozzle._allBalls[3]->transform().rotationZ()), 1.0f) << "it spun";

    // Leaving the game removes the walls with the ray caster.
    const Ref<GameObject> wall = walls->leftCollider;
    // The walls component sits on the camera, which outlives the game, so it has to be removed
    // separately. The last check looks it up again because `walls` may no longer be valid.
    Destroy(GameScreenHandler::Instance()->currentGamePrefab());
    RunFrames(2);
    EXPECT_FALSE(wall);
    EXPECT_EQ(Camera::main()->gameObject().GetComponent<balls::DynamicColliders>(), nullptr);
}

}  // namespace
