// The autoplay framework: the bots' finger through the real input path, and
// the driver that plays whole letters, skips slots without a game, and
// fails a run that stops making progress.
#include <gtest/gtest.h>

#include <limits>

#include "autoplay/AutoplayDriver.h"
#include "common/ClickHandler.h"
#include "common/DragDropHandler.h"
#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "flow/SceneNames.h"
#include "minigames/GameWorld.h"
#include "minigames/shared/bots/BotInput.h"

using namespace engine;

namespace {

// Covers the accepted forms, one letter or an ascending range, with lower case raised: "m-p" gives
// M to P. The rejected ones are a descending range, empty text, two letters without a dash, a
// missing end, digits and trailing characters.
TEST(LetterRange, ParsesSingleLettersAndRanges) {
    struct Case {
        const char* text;
        bool ok;
        char first, last;
    };
    const Case cases[] = {{"A", true, 'A', 'A'}, {"m-p", true, 'M', 'P'}, {"A-Z", true, 'A', 'Z'},
                          {"P-M", false, 0, 0},  {"", false, 0, 0},       {"AB", false, 0, 0},
                          {"A-", false, 0, 0},   {"1-3", false, 0, 0},    {"A-Zz", false, 0, 0}};
    for (const Case& c : cases) {
        autoplay::LetterRange range;
        EXPECT_EQ(autoplay::ParseLetterRange(c.text, range), c.ok) << c.text;
        // For rejected text just the return value is checked; what the range then holds is left
        // open.
        if (!c.ok) continue;
        EXPECT_EQ(range.first, c.first) << c.text;
        EXPECT_EQ(range.last, c.last) << c.text;
    }
}

// Steps the finger at the start of every frame, as the driver does.
class FingerModule final : public EngineModule {
public:
    autoplay::BotInput input;
    void BeginFrame() override { input.Step(); }
    int Order() const override { return -300; }
};

// Sets up a scene with a tagged main camera and a 2D raycaster, so that the finger's presses find
// pieces by their colliders. The tests add the handlers they need to the pieces.
class BotInputTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().SetOrthographicSize(7.2f);
        cam.AddComponent<Physics2DRaycaster>();
        auto module = std::make_unique<FingerModule>();
        // Taken before the module is moved into the engine. The move passes on ownership but
        // leaves the module at the same address, so the pointer stays good while the engine keeps
        // it.
        finger = &module->input;
        Engine::AddModule(std::move(module));
    }
    // The collider is what the raycaster can hit; a piece without one would not receive the
    // finger's input.
    GameObject& Piece(Vector3 at) {
        GameObject& go = GameObject::Create("Piece");
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider2D>();
        return go;
    }
    autoplay::BotInput* finger = nullptr;
};

TEST_F(BotInputTest, ATapAtAWorldPointReachesThePieceThere) {
    GameObject& here = Piece({4, -3, 0});
    GameObject& there = Piece({-6, 2, 0});
    int hereTaps = 0, thereTaps = 0;
    here.AddComponent<ClickHandler>().OnClick.Subscribe([&](GameObject*) { ++hereTaps; });
    there.AddComponent<ClickHandler>().OnClick.Subscribe([&](GameObject*) { ++thereTaps; });
    Step();
    // Aims 0.2 off the centre of the piece at (4, -3) on both axes, so the hit has to come from
    // the collider's area and not from a matching position. The second piece, far off at (-6, 2),
    // shows that the tap does not reach others.
    finger->Tap({4.2f, -2.8f, 0});
    EXPECT_TRUE(finger->busy());
    // Runs two frames more than the hold lasts, which leaves room for the press and the release
    // around it.
    RunFrames(autoplay::BotInput::TapHoldFrames + 2);
    EXPECT_FALSE(finger->busy());
    EXPECT_EQ(hereTaps, 1);
    EXPECT_EQ(thereTaps, 0);
}

TEST_F(BotInputTest, ADragCarriesAPieceWhereItIsLetGo) {
    GameObject& piece = Piece({-5, 0, 0});
    auto& drag = piece.AddComponent<DragDropHandler>();
    int begun = 0, completed = 0;
    drag.OnBeginDrag.Subscribe([&](GameObject*, Vector3) { ++begun; });
    drag.OnCompleteDrag.Subscribe([&](GameObject*, Vector3) { ++completed; });
    Step();
    finger->Drag({-5, 0, 0}, {3, 2, 0}, 15);
    // Asserted, because the position and the counts below mean nothing while the finger is still
    // dragging.
    ASSERT_TRUE(RunUntil([&] { return !finger->busy(); }, 2.0f));
    Step();
    // Exactly one begin and one completion show that the piece was carried in a single drag, not
    // dropped and picked up again on the way.
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(completed, 1);
    // The piece started at (-5, 0), so being within 0.05 of (3, 2) shows that it followed the
    // finger to the end and stayed there.
    EXPECT_NEAR(piece.transform().position().x, 3, 0.05f);
    EXPECT_NEAR(piece.transform().position().y, 2, 0.05f);
}

// A drag stopped halfway (the driver cancels the finger when a slot ends or
// the monkey stops) lifts the finger: the piece gets its release, the input
// holds no press, and a later gesture starts afresh.
TEST_F(BotInputTest, AGestureCancelledHalfwayLeavesNoFingerDown) {
    GameObject& piece = Piece({-5, 0, 0});
    auto& drag = piece.AddComponent<DragDropHandler>();
    int completed = 0;
    drag.OnCompleteDrag.Subscribe([&](GameObject*, Vector3) { ++completed; });
    Step();
    finger->Drag({-5, 0, 0}, {3, 2, 0}, 30);
    RunFrames(autoplay::BotInput::DragHoldFrames + 10);
    ASSERT_TRUE(drag.isDragging());
    ASSERT_TRUE(Input::anyPointerHeld());
    finger->Cancel();
    EXPECT_FALSE(finger->busy());
    RunFrames(2);
    EXPECT_FALSE(Input::anyPointerHeld()) << "a finger is still down";
    EXPECT_FALSE(drag.isTouched());
    EXPECT_EQ(completed, 1) << "the piece was let go where it was";
    const float x = piece.transform().position().x;
    EXPECT_GT(x, -5.0f);
    EXPECT_LT(x, 3.0f) << "stopped halfway";
    RunFrames(5);
    EXPECT_NEAR(piece.transform().position().x, x, 1e-4f) << "nothing drags it on";

    // Cancelling a finger that holds nothing presses nothing.
    finger->Cancel();
    RunFrames(2);
    EXPECT_FALSE(Input::anyPointerHeld());
    finger->Tap({-20, 0, 0});
    RunFrames(autoplay::BotInput::TapHoldFrames + 2);
    EXPECT_FALSE(Input::anyPointerHeld());
}

class DriverTest : public game_world::GameWorldTest {
protected:
    autoplay::AutoplayDriver& AddDriver(autoplay::AutoplayOptions options) {
        // Forced on for every caller, since the tests check that the finished run has asked the
        // application to quit.
        options.quitWhenDone = true;
        auto module = std::make_unique<autoplay::AutoplayDriver>(options);
        // Bound before the move, when the module can still be reached through the pointer. The
        // engine owns the driver from then on, so the reference must not outlive it there.
        autoplay::AutoplayDriver& driver = *module;
        Engine::AddModule(std::move(module));
        return driver;
    }
};

// One letter to play and the state expected afterwards. A ends in the game screen with B selected;
// Z has no successor, so the run ends in the selection screen with Z still selected.
struct RunCase {
    char letter;
    const char* endScene;      // the scene open when the run is over
    const char* nextSelected;  // CategoryManager::SelectedCategory then
};
// GoogleTest finds this by argument type and prints the letter in failure messages in place of the
// raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.letter;
}

class DriverRun : public DriverTest, public testing::WithParamInterface<RunCase> {};

TEST_P(DriverRun, PlaysTheLetterAndStopsOnTheNextScreen) {
    const RunCase c = GetParam();
    autoplay::AutoplayOptions options;
    // First and last are the same, so the driver has one letter to play and must stop by itself
    // after it.
    options.letters = {c.letter, c.letter};
    autoplay::AutoplayDriver& driver = AddDriver(options);
    OpenLetter(std::string(1, c.letter));
    // The summary is printed if the limit is reached, to show how far the run came.
    ASSERT_TRUE(RunUntil([&] { return driver.finished(); }, 200.0f)) << driver.Summary();
    EXPECT_FALSE(driver.failed()) << driver.failure();
    EXPECT_EQ(driver.exitCode(), 0);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.endScene);
    EXPECT_EQ(CategoryManager::SelectedCategory, c.nextSelected);
    // Both tapping slots hold the egg game; the other five have no game yet
    // (a slot that gets one is played instead of skipped).
    EXPECT_EQ(driver.played(autoplay::AutoplayDriver::Tapping), 2);
    // Counts slots however they are filled: with two tapping games played and no others, five must
    // be skipped, as 2 + 5 = 7. When one of those gets a game, it moves from skipped to played and
    // the sum stays 7.
    EXPECT_EQ(driver.played(autoplay::AutoplayDriver::Tapping) +
                  driver.played(autoplay::AutoplayDriver::Tracing) +
                  driver.played(autoplay::AutoplayDriver::Object) +
                  driver.played(autoplay::AutoplayDriver::Sorting) + driver.skipped(),
              7)
        << "every slot is played, skipped by the driver, or skipped by the game screen";
    const std::string summary = driver.Summary();
    // Looks for labels only where the value differs between runs, such as times and memory; the
    // tapping count is fixed at 2.
    for (const char* part : {"letters ", "tapping 2", "game ", "wall ", "frames ", "peak memory "})
        EXPECT_NE(summary.find(part), std::string::npos) << summary;
    EXPECT_NE(summary.find(std::string("letters ") + c.letter), std::string::npos) << summary;
}

// The last argument names each case after its letter, so a single one can be picked by a test
// filter. These names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Letters, DriverRun,
                         testing::Values(RunCase{'A', "Scene3_GameScreen", "B"},
                                         RunCase{'Z', "Scene2_SelectionScreen", "Z"}),
                         [](const auto& info) { return std::string(1, info.param.letter); });

// With templates built one piece a frame (the slowest a build can go), every
// slot still waits for its game: the bots play the whole letter, none is
// skipped, and neither the scene's reveal (slot 1) nor the transition panel
// (the later slots) opens while a template is still being built.
TEST_F(DriverTest, PlaysALetterWithTemplatesBuiltOnePieceAFrame) {
    Assets::SetBuildBudget(0);
    autoplay::AutoplayOptions options;
    options.letters = {'B', 'B'};
    autoplay::AutoplayDriver& driver = AddDriver(options);
    OpenLetter("B");
    int buildingFrames = 0, openWhileBuilding = 0;
    const bool finished = RunUntil(
        [&] {
            if (Assets::IsBuilding()) {
                ++buildingFrames;
                GameScreenHandler* screen = GameScreenHandler::Instance();
                PluginManager* facade = PluginManager::Instance();
                // IsTouchEnabled: the touch blocker is up (the panel covers).
                if (screen && facade && !facade->IsTouchEnabled()) ++openWhileBuilding;
            }
            return driver.finished();
        },
        400.0f);
    Assets::SetBuildBudget(std::numeric_limits<double>::infinity());
    ASSERT_TRUE(finished) << driver.Summary();
    EXPECT_FALSE(driver.failed()) << driver.failure();
    EXPECT_EQ(driver.skipped(), 0) << driver.Summary();
    EXPECT_EQ(driver.played(autoplay::AutoplayDriver::Tapping) +
                  driver.played(autoplay::AutoplayDriver::Tracing) +
                  driver.played(autoplay::AutoplayDriver::Object) +
                  driver.played(autoplay::AutoplayDriver::Sorting),
              7)
        << driver.Summary();
    EXPECT_GT(buildingFrames, 20) << "the templates were built over many frames";
    EXPECT_EQ(openWhileBuilding, 0);
    EXPECT_EQ(CategoryManager::SelectedCategory, "C");
}

TEST_F(DriverTest, NoProgressFailsTheRunNamingGameLetterAndLastAction) {
    autoplay::AutoplayOptions options;
    options.letters = {'C', 'C'};
    // The egg bot waits for the eggs to roll in (3.1 s) before its first
    // tap, so a watch of 2 s sees no progress first.
    options.stallSeconds = 2.0f;
    autoplay::AutoplayDriver& driver = AddDriver(options);
    OpenLetter("C");
    // The limit is well above the 2 s watch, so the run ends through the driver's own stall check
    // and not through this wait.
    ASSERT_TRUE(RunUntil([&] { return driver.finished(); }, 10.0f));
    EXPECT_TRUE(driver.failed());
    // A failed run still asks to quit, but with code 1 where a completed one gives 0, so a calling
    // script can tell them apart.
    EXPECT_EQ(driver.exitCode(), 1);
    EXPECT_TRUE(Application::quitRequested());
    const std::string& line = driver.failure();
    EXPECT_NE(line.find("no progress for 2 s in egg tapping"), std::string::npos) << line;
    EXPECT_NE(line.find("letter C"), std::string::npos) << line;
    // The stall comes before the first tap, so there is no action to name and the message has to
    // say so.
    EXPECT_NE(line.find("last action: none yet"), std::string::npos) << line;
    EXPECT_TRUE(log().Contains("no progress"));
}

}  // namespace
