// The game screen's sequence of seven slots: which templates it asks for and
// on which letter, the transition panel between slots, the letter advance,
// the back button during a completion wait, the debug-grid loads and
// templates that cannot be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FlowWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "flow/CategoryManager.h"
#include "flow/DebugUI.h"
#include "flow/FlowStartOptions.h"
#include "flow/GameScreenHandler.h"
#include "harness/Harness.h"
#include "services/PluginManager.h"
#include "services/SceneHandler.h"

using namespace engine;
using flow_test::record;

namespace {

class GameScreenTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        flow_test::ResetRunState();
        SceneManager::RegisterScene(0, "Scene0_Splash", [] { flow_test::BuildServices(); });
        SceneManager::RegisterScene(2, "Scene2_SelectionScreen",
                                    [] { GameObject::Create("SelectionStandIn"); });
        SceneManager::RegisterScene(3, "Scene3_GameScreen", [] {
            GameObject::Create("GameScreen").AddComponent<GameScreenHandler>();
        });
        SceneManager::activeSceneChanged().Subscribe(
            [this](Scene, Scene next) { scenesEntered.push_back(next.name); });
        flow_test::RegisterSequenceTemplates();
        SceneManager::LoadScene(0);
        RunFor(0.2f);  // the facade gathers its handlers and indexes the catalogue
    }
    void TearDown() override {
        flow_test::ResetRunState();
        HarnessTest::TearDown();
    }

    void StartLetter(const std::string& letter) {
        CategoryManager::SelectedCategory = letter;
        PluginManager::Instance()->SwitchScene(GameScene::GameScreen);
    }
    bool RunUntilPlayed(size_t count, float timeout) {
        return RunUntil([&] { return record().played.size() >= count; }, timeout);
    }
    static int CountEntries(const std::vector<std::string>& list, const std::string& name) {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }

    std::vector<std::string> scenesEntered;
};

bool IsOneOf(const std::string& name, std::initializer_list<const char*> options) {
    return std::any_of(options.begin(), options.end(), [&](const char* o) { return name == o; });
}

TEST_F(GameScreenTest, LetterAPlaysTheSevenSlotsInOrderThenLoadsB) {
    StartLetter("A");
    ASSERT_TRUE(RunUntilPlayed(8, 60.0f));
    const auto& p = record().played;

    EXPECT_TRUE(IsOneOf(p[0].templateName, {"UpperTappingGame_0", "UpperTappingGame_1"}));
    EXPECT_EQ(p[1].templateName, "TracingGame_0");
    EXPECT_EQ(p[2].templateName, "UpperObjectGame_0");
    EXPECT_TRUE(IsOneOf(p[3].templateName, {"LowerTappingGame_0", "LowerTappingGame_1"}));
    EXPECT_EQ(p[4].templateName, "TracingGame_0");
    EXPECT_EQ(p[5].templateName, "LowerObjectGame_0");
    EXPECT_TRUE(IsOneOf(p[6].templateName, {"SortingGame_0", "SortingGame_1"}));
    const std::vector<std::string> letters{"A", "A", "A", "a", "a", "a", "a"};
    for (size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(p[i].letter, letters[i]) << "slot " << i + 1;

    // After the seventh slot the game screen loads again with the next letter.
    EXPECT_EQ(CategoryManager::SelectedCategory, "B");
    EXPECT_EQ(p[7].letter, "B");
    EXPECT_TRUE(IsOneOf(p[7].templateName, {"UpperTappingGame_0", "UpperTappingGame_1"}));
    EXPECT_EQ(CountEntries(scenesEntered, "Scene3_GameScreen"), 2);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(GameScreenTest, SlotsFromTwoOnLoadBehindThePanelAfterTheCompletionWait) {
    flow_test::fixture().completeAfter = 0.2f;
    StartLetter("C");
    ASSERT_TRUE(RunUntilPlayed(7, 60.0f));
    const auto& p = record().played;

    // Each later slot starts 0.2 s (the fixture's win) + 3.5 s + 1 s of
    // closed panel (+ the load's frames) after the one before.
    // The delays are written out as numbers: a changed constant must fail here.
    const float expected = 0.2f + 3.5f + 1.0f;
    for (size_t i = 1; i < 7; ++i) {
        float gap = p[i].time - p[i - 1].time;
        EXPECT_GE(gap, expected - 1e-3f) << "slot " << i + 1;
        EXPECT_LT(gap, expected + 0.1f) << "slot " << i + 1 << " (a few frames of loading)";
    }
    // The panel closes once for the scene switch and once before each of
    // slots 2 to 7, and is open again by the time each mini-game starts.
    EXPECT_EQ(flow_test::PanelCloses(), 1 + 6);
    for (size_t i = 1; i < 7; ++i)
        EXPECT_TRUE(flow_test::PanelOpenAt(p[i].time)) << "slot " << i + 1;
    // Slot 1 came straight after the scene's own transition: the second
    // close is the one before slot 2, after slot 1's completion wait.
    const auto& plays = flow_test::record().panel;
    auto firstClose = std::find_if(plays.begin(), plays.end(), [](auto& s) { return s.closing; });
    auto secondClose =
        std::find_if(std::next(firstClose), plays.end(), [](auto& s) { return s.closing; });
    ASSERT_NE(secondClose, plays.end());
    EXPECT_GT(secondClose->time, p[0].time + 3.5f);
    EXPECT_LT(firstClose->time, p[0].time);
}

TEST_F(GameScreenTest, TouchIsBlockedWhileThePanelCoversTheSwapBetweenSlots) {
    flow_test::fixture().completeAfter = 0.2f;
    StartLetter("C");
    ASSERT_TRUE(RunUntilPlayed(1, 10.0f));
    ASSERT_TRUE(RunUntil([] { return flow_test::PanelCloses() == 2; }, 10.0f));
    PluginManager* facade = PluginManager::Instance();
    // From the close before slot 2 until the panel has opened again (the
    // fixture's reveal lasts 0.3 s), every frame swallows taps.
    int freeFrames = 0;
    while (record().played.size() < 2 && Time::time() < 30.0f) {
        freeFrames += !facade->IsTouchEnabled();
        Step();
    }
    ASSERT_EQ(record().played.size(), 2u);
    const float openedAt = record().panel.back().time;
    EXPECT_FALSE(record().panel.back().closing);
    while (Time::time() < openedAt + 0.3f - 0.02f) {
        freeFrames += !facade->IsTouchEnabled();
        Step();
    }
    EXPECT_EQ(freeFrames, 0) << "a tap could reach the screen behind the panel";
    EXPECT_TRUE(RunUntil([&] { return !facade->IsTouchEnabled(); }, 0.2f))
        << "touch comes back once the panel has opened";
}

struct LetterEnd {
    const char* letter;
    const char* next;        // SelectedCategory afterwards
    const char* sceneAfter;  // the scene the flow ends up in
    bool revealedBySwitch;   // the switch reveals (touch released) by itself
};

class LetterEndTest : public GameScreenTest, public testing::WithParamInterface<LetterEnd> {};

TEST_P(LetterEndTest, FinishingALetterMovesOn) {
    const LetterEnd& c = GetParam();
    flow_test::fixture().completeAfter = 0.0f;
    StartLetter(c.letter);
    ASSERT_TRUE(RunUntilPlayed(7, 60.0f));
    ASSERT_TRUE(RunUntil(
        [&] {
            return SceneManager::GetActiveScene().name == c.sceneAfter && scenesEntered.size() >= 3;
        },
        10.0f));
    RunFor(3.0f);
    EXPECT_EQ(CategoryManager::SelectedCategory, c.next);
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.sceneAfter);
    // A screen entered with the waiting switch stays covered until it
    // reveals itself (the stand-in selection screen never does).
    EXPECT_EQ(PluginManager::Instance()->IsTouchEnabled(), !c.revealedBySwitch);
}

INSTANTIATE_TEST_SUITE_P(Letters, LetterEndTest,
                         testing::Values(LetterEnd{"Y", "Z", "Scene3_GameScreen", true},
                                         LetterEnd{"Z", "Z", "Scene2_SelectionScreen", false}),
                         [](const auto& info) { return std::string(info.param.letter); });

TEST_F(GameScreenTest, ZIsPlayedSmallFromSlotFourAndEndsOnTheSelectionScreen) {
    flow_test::fixture().completeAfter = 0.0f;
    StartLetter("Z");
    ASSERT_TRUE(RunUntilPlayed(7, 60.0f));
    EXPECT_EQ(record().played[2].letter, "Z");
    EXPECT_EQ(record().played[3].letter, "z");
    ASSERT_TRUE(RunUntil(
        [] { return SceneManager::GetActiveScene().name == "Scene2_SelectionScreen"; }, 10.0f));
    EXPECT_EQ(record().played.size(), 7u);
}

// Back pressed at different moments of a mini-game's 3.5 s completion wait:
// the mini-game goes with the scene change and no further slot loads, even
// when the wait runs out while the transition is still closing.
class BackDuringWaitTest : public GameScreenTest, public testing::WithParamInterface<float> {};

TEST_P(BackDuringWaitTest, NoFurtherSlotLoads) {
    const float pressAfter = GetParam();
    flow_test::fixture().completeAfter = 0.0f;
    StartLetter("D");
    ASSERT_TRUE(RunUntilPlayed(2, 30.0f));  // slot 2 has started and won at once
    const float wonAt = record().played[1].time;
    ASSERT_TRUE(RunUntil([&] { return Time::time() >= wonAt + pressAfter; }, 5.0f));
    GameScreenHandler* handler = GameScreenHandler::Instance();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(GameObject::Find("TracingGame_0(Clone)"), nullptr) << "slot 2's game is on screen";
    const int closesBefore = flow_test::PanelCloses();
    handler->OnBackButtonClicked();
    EXPECT_TRUE(handler->isLeaving());

    ASSERT_TRUE(RunUntil(
        [] { return SceneManager::GetActiveScene().name == "Scene2_SelectionScreen"; }, 5.0f));
    RunFor(6.0f);
    EXPECT_EQ(record().played.size(), 2u);
    EXPECT_EQ(GameObject::Find("TracingGame_0(Clone)"), nullptr)
        << "the mini-game left with its scene";
    EXPECT_EQ(flow_test::PanelCloses(), closesBefore + 1)
        << "only the scene switch closed the panel";
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, BackDuringWaitTest, testing::Values(0.5f, 3.1f, 3.4f));

// Templates that cannot be loaded: each failed slot gives one error line
// and is skipped behind the same cover, the panel opens on the next
// mini-game, and a letter whose last slot fails ends as usual.
struct Unloadable {
    const char* name;
    std::vector<std::string> templates;
    std::vector<int> slotsPlayed;  // slots (1-7) that show a mini-game on "E"
    int errorLines;
};

class UnloadableTest : public GameScreenTest, public testing::WithParamInterface<Unloadable> {};

TEST_P(UnloadableTest, TheSlotIsSkippedAndThePanelOpens) {
    const Unloadable& c = GetParam();
    flow_test::fixture().completeAfter = 0.0f;
    flow_test::fixture().unloadable = c.templates;
    StartLetter("E");
    // Played until the next letter's first mini-game, or a 60 s limit.
    ASSERT_TRUE(RunUntil(
        [] {
            return CategoryManager::SelectedCategory == "F" && !record().played.empty() &&
                   record().played.back().letter == "F";
        },
        60.0f));
    std::vector<std::string> onE;
    for (const auto& p : record().played)
        if (p.letter == "E" || p.letter == "e") onE.push_back(p.templateName);
    ASSERT_EQ(onE.size(), c.slotsPlayed.size());
    for (size_t i = 0; i < onE.size(); ++i) {
        const std::string_view prefix =
            GameScreenHandler::Slots[static_cast<size_t>(c.slotsPlayed[i] - 1)].prefix;
        EXPECT_EQ(onE[i].rfind(prefix, 0), 0u) << onE[i] << " is not slot " << c.slotsPlayed[i];
    }
    for (const auto& p : record().played)
        EXPECT_TRUE(flow_test::PanelOpenAt(p.time)) << p.templateName << " shown behind the panel";
    EXPECT_EQ(log().Count(LogLevel::Error, "Mini-game template could not be loaded: "),
              c.errorLines);
    EXPECT_EQ(log().Count(LogLevel::Error), c.errorLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnloadableTest,
    testing::Values(Unloadable{"Tracing", {"TracingGame_0"}, {1, 3, 4, 6, 7}, 2},
                    Unloadable{"FirstSlot",
                               {"UpperTappingGame_0", "UpperTappingGame_1"},
                               {2, 3, 4, 5, 6, 7},
                               2},  // and the first slot of "F"
                    Unloadable{
                        "LastSlot", {"SortingGame_0", "SortingGame_1"}, {1, 2, 3, 4, 5, 6}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct NamedLoad {
    const char* name;
    const char* templateName;
    const char* letter;
};

class LoadGameByNameTest : public GameScreenTest, public testing::WithParamInterface<NamedLoad> {};

TEST_P(LoadGameByNameTest, LoadsTheTemplateOnTheRightCase) {
    const NamedLoad& c = GetParam();
    flow_test::fixture().completeAfter = -1.0f;  // the games never win
    StartLetter("G");
    ASSERT_TRUE(RunUntilPlayed(1, 10.0f));
    GameScreenHandler* handler = GameScreenHandler::Instance();
    ASSERT_NE(handler, nullptr);
    // A ref, not the address: the new instance may take the old one's memory.
    const Ref<GameObject> first(handler->currentGamePrefab());
    handler->LoadGameByName(c.name);
    ASSERT_TRUE(RunUntilPlayed(2, 5.0f));
    EXPECT_EQ(record().played[1].templateName, c.templateName);
    EXPECT_EQ(record().played[1].letter, c.letter);
    EXPECT_EQ(handler->currentGame(), 1) << "the slot counter is not changed";
    EXPECT_FALSE(first) << "the first mini-game is gone";
    EXPECT_NE(handler->currentGamePrefab(), nullptr);
    RunFrames(2);
    EXPECT_EQ(GameObject::FindObjectsOfType<flow_test::FixtureGame>().size(), 1u)
        << "the previous mini-game is destroyed";
}

INSTANTIATE_TEST_SUITE_P(Names, LoadGameByNameTest,
                         testing::Values(NamedLoad{"SmallTracing", "TracingGame_0", "g"},
                                         NamedLoad{"TracingGame_0", "TracingGame_0", "G"},
                                         NamedLoad{"LowerTappingGame_0", "LowerTappingGame_0", "g"},
                                         NamedLoad{"LowerTappingGame_1", "LowerTappingGame_1", "g"},
                                         NamedLoad{"LowerObjectGame_0", "LowerObjectGame_0", "g"},
                                         NamedLoad{"UpperObjectGame_0", "UpperObjectGame_0", "G"},
                                         NamedLoad{"SortingGame_1", "SortingGame_1", "G"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, AGameAskedForAtStartIsLoadedAloneThenTheSequenceGoesOn) {
    flow_test::fixture().completeAfter = 0.0f;
    FlowStartOptions::game = "SmallTracing";
    StartLetter("K");
    ASSERT_TRUE(RunUntilPlayed(2, 20.0f));
    EXPECT_EQ(record().played[0].templateName, "TracingGame_0");
    EXPECT_EQ(record().played[0].letter, "k");
    EXPECT_TRUE(FlowStartOptions::game.empty()) << "the option is used once";
    EXPECT_TRUE(
        IsOneOf(record().played[1].templateName, {"UpperTappingGame_0", "UpperTappingGame_1"}));
}

// The screen's first mini-game, from the sequence or asked for at start,
// appears behind the scene transition's own cover: no panel of the screen's
// before it, and the switch's reveal uncovers it.
class FirstLoadTest : public GameScreenTest, public testing::WithParamInterface<const char*> {};

TEST_P(FirstLoadTest, TheFirstMiniGameAppearsBehindTheSceneTransition) {
    flow_test::fixture().completeAfter = -1.0f;
    FlowStartOptions::game = GetParam();
    StartLetter("K");
    ASSERT_TRUE(RunUntilPlayed(1, 5.0f));
    const float shownAt = record().played[0].time;
    EXPECT_EQ(flow_test::PanelCloses(), 1) << "only the scene switch closed the panel";
    const auto& plays = record().panel;
    auto reveal = std::find_if(plays.begin(), plays.end(), [](auto& p) { return !p.closing; });
    ASSERT_NE(reveal, plays.end());
    EXPECT_LE(shownAt, reveal->time + 2 * testing_harness::Harness::FrameSeconds)
        << "in place when the switch's reveal starts";
    RunFor(2.0f);
    EXPECT_EQ(flow_test::PanelCloses(), 1);
    EXPECT_TRUE(flow_test::PanelOpenAt(Time::time()));
    EXPECT_EQ(record().played.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstLoadTest,
                         testing::Values("", "SmallTracing", "SortingGame_1"),
                         [](const auto& info) {
                             return std::string(*info.param ? info.param : "Sequence");
                         });

TEST_F(GameScreenTest, TheVariantDrawStaysBelowEachCount) {
    // Many letters with a fresh draw each: every name asked for is one of
    // the nine, and both variants of the two-variant slots turn up.
    flow_test::fixture().completeAfter = 0.0f;
    StartLetter("P");
    ASSERT_TRUE(RunUntilPlayed(7 * 6, 400.0f));
    std::set<std::string> seen;
    for (const auto& p : record().played) seen.insert(p.templateName);
    const auto& nine = flow_test::SequenceTemplateNames();
    for (const std::string& name : seen)
        EXPECT_NE(std::find(nine.begin(), nine.end(), name), nine.end()) << name;
    EXPECT_EQ(seen.size(), nine.size());
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// ------------------------------------------------------------ debug grid

class DebugGridTest : public GameScreenTest, public testing::WithParamInterface<bool> {};

TEST_P(DebugGridTest, TheGridShowsOnlyWhenAskedForAndHidesOnALoad) {
    FlowStartOptions::debugGrid = GetParam();
    flow_test::fixture().completeAfter = -1.0f;
    SceneManager::RegisterScene(3, "Scene3_GameScreen", [] {
        GameObject::Create("GameScreen").AddComponent<GameScreenHandler>();
        GameObject& overlay = GameObject::Create("DebugUI");
        overlay.AddComponent<DebugUI>().grid = &GameObject::Create("Grid", &overlay.transform());
    });
    StartLetter("H");
    ASSERT_TRUE(RunUntilPlayed(1, 10.0f));
    Transform* gridTransform = GameObject::Find("DebugUI")->transform().Find("Grid");
    ASSERT_NE(gridTransform, nullptr);
    GameObject* grid = &gridTransform->gameObject();
    EXPECT_EQ(grid->activeSelf(), GetParam());
    DebugUI::Instance()->ShowGrid();
    EXPECT_TRUE(grid->activeSelf());
    GameScreenHandler::Instance()->LoadGameByName("TracingGame_0");
    EXPECT_FALSE(grid->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Switch, DebugGridTest, testing::Bool());

}  // namespace
