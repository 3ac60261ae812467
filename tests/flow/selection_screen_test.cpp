// The letter selection screen as content builds it, through its buttons:
// wiring from the catalogue, the reveal and slide-in, letters leading to
// the game screen, the remembered page, the rating prompt on every fifth
// visit, the page-change sound, the mascot beside "A", and catalogues that
// cannot be used.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "flow/CategoryManager.h"
#include "flow/DinoPosition.h"
#include "flow/GameScreenHandler.h"
#include "flow/SelectionScreenHandler.h"
#include "services/PluginManager.h"

using namespace engine;
using flow_test::record;

namespace {

// Plays the selection screen as a child would: the app is booted, objects are tapped or swiped by
// name, frames run until a condition holds, and the result is read from the scene, the log and the
// recorded plugin calls. The opening helper returns once the reveal is over, while the letter
// panel is still sliding in, so tests run a further 1.2 seconds before they touch a letter. Page
// number and chosen letter are static members that outlive a scene, which the tests of returning
// from a game rely on. Two derived fixtures repeat the checks for several screen sizes and for
// catalogues that cannot be used.
class SelectionTest : public flow_test::ScreensTest {
protected:
    // Main screen, then its play button, until the selection screen has revealed itself.
    void OpenFromMainScreen() {
        GoToMainScreen();
        Tap("PlayButton");
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may just follow from this one.
        ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    }
    // Looked up afresh on each call, because leaving the selection screen and coming back replaces
    // its objects. It needs the selection scene to be open: the result of Find is used without a
    // null check.
    ui::ScrollSnap& Snap() {
        return *GameObject::Find("ScrollView")->GetComponent<ui::ScrollSnap>();
    }
    // World x of the letter panel: positive while it waits or slides in from the right, exactly 0
    // at rest.
    float PanelX() { return GameObject::Find("MainScrollPanel")->transform().position().x; }
    // The letters whose buttons the screen shows whole, in order; a button
    // cut by the screen's edge fails the test.
    static std::string LettersInView() {
        Camera* camera = Camera::main();
        // Screen x 0 and the screen's width are turned into world x, so the view's edges can be
        // compared with the buttons' world rectangles at any resolution.
        const float left = camera->ScreenToWorldPoint({0, 0, 0}).x;
        const float right =
            camera->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 0}).x;
        // One ten-thousandth of the view's width, to absorb float rounding. A view 10 units wide
        // would give 0.001.
        const float slack = (right - left) * 1e-4f;
        std::string shown;
        for (char c = 'A'; c <= 'Z'; ++c) {
            const Rect r =
                GameObject::Find(std::string(1, c))->GetComponent<ui::RectTransform>()->worldRect();
            // With a view from 0 to 10, a button from 8 to 10 is inside and one from 10 to 12 is
            // outside, the slack deciding in favour of both at the border. One from 9 to 11 is
            // neither: it fails the check and is left out of the result, and the loop goes on with
            // the next letter.
            const bool inside = r.x >= left - slack && r.xMax() <= right + slack;
            const bool outside = r.xMax() <= left + slack || r.x >= right - slack;
            EXPECT_TRUE(inside || outside) << c << " is cut by the edge of the screen";
            if (inside) shown += c;
        }
        return shown;
    }
    // Taps the centred letter, then the game screen's back button.
    void PlayLetterAndComeBack(const std::string& letter) {
        Tap(letter);
        ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
        // Waits until a game has been recorded, so that Back is pressed during play. The record is
        // not emptied here: if an earlier game is still in it, the wait ends at once.
        ASSERT_TRUE(RunUntil([] { return !record().played.empty(); }, 3.0f));
        Tap("BackButton");
        ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
        RunFor(1.2f);  // the slide-in
    }
};

TEST_F(SelectionTest, PlayOpensTheWiredScreenWhichSlidesInAfterTheReveal) {
    Boot();
    GoToMainScreen();
    Tap("PlayButton");
    EXPECT_EQ(flow_test::EffectsPlayed("mainscreen_play"), 1);
    // Waits for the scene switch alone, not for the reveal, because the next checks look at the
    // screen before its buttons are wired.
    ASSERT_TRUE(RunUntil(
        [] { return SceneManager::GetActiveScene().name == "Scene2_SelectionScreen"; }, 3.0f));
    auto* handler = GameObject::FindObjectOfType<SelectionScreenHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(Snap().enabled()) << "the scroll view waits for the wiring";

    ASSERT_TRUE(RunUntil([&] { return handler->isWired(); }, 2.0f));
    EXPECT_TRUE(Snap().enabled());
    // Taken after the wiring and before the reveal ends, as the reference for the slide: the panel
    // must still be at this x when touches are let through.
    const float offScreen = PanelX();
    EXPECT_GT(offScreen, 0) << "the panel waits to the right of the view";
    ASSERT_TRUE(RunUntil([&] { return !TouchBlocked(); }, 3.0f));
    const float revealedAt = Time::time();
    EXPECT_FLOAT_EQ(PanelX(), offScreen) << "the slide starts only once the reveal is over";
    RunFor(0.5f);
    EXPECT_GT(PanelX(), 0);
    EXPECT_LT(PanelX(), offScreen);
    // Compared exactly, so the slide has to end on 0 itself and not merely close to it.
    ASSERT_TRUE(RunUntil([&] { return PanelX() == 0; }, 1.0f));
    // The tolerance of 0.05 seconds leaves room for the frame steps in which the two waits
    // advance.
    EXPECT_NEAR(Time::time() - revealedAt, SelectionScreenHandler::SlideInDuration, 0.05f);
    EXPECT_EQ(record().bannerRequests, 1);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SelectionTest, ALetterButtonStoresTheLetterAndOpensTheGameScreen) {
    Boot();
    OpenFromMainScreen();
    RunFor(1.2f);
    Tap("A");
    // Checked before the wait for the game screen: the letter has to be stored by the press
    // itself, since the game screen reads it when it opens.
    EXPECT_EQ(CategoryManager::SelectedCategory, "A");
    EXPECT_EQ(flow_test::EffectsPlayed("common_buttonclick"), 1);
    ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
    ASSERT_TRUE(RunUntil([] { return !record().played.empty(); }, 3.0f));
    EXPECT_EQ(record().played[0].letter, "A");
}

TEST_F(SelectionTest, ThePageIsRememberedAcrossVisitsAndResetByPlay) {
    Boot();
    OpenFromMainScreen();
    RunFor(1.2f);
    Swipe(-400);
    Swipe(-400);
    ASSERT_EQ(Snap().currentPanel(), 2);
    const std::string shown = LettersInView();
    ASSERT_FALSE(shown.empty());
    // Takes the first letter the page shows whole, so the test does not depend on which letters
    // fall on page 2.
    PlayLetterAndComeBack(shown.substr(0, 1));
    EXPECT_EQ(SelectionScreenHandler::ScrollSnapPanelNumber, 2);
    EXPECT_EQ(Snap().currentPanel(), 2) << "coming back from a game shows the same page";

    Tap("BackButton");  // to the main screen
    ASSERT_TRUE(RunUntilRevealed("Scene1_MainScreen"));
    Tap("PlayButton");
    // Read before the selection screen has opened again, which shows that the play button resets
    // the page, not the screen on arrival.
    EXPECT_EQ(SelectionScreenHandler::ScrollSnapPanelNumber, 0);
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    EXPECT_EQ(Snap().currentPanel(), 0);
}

// After the last letter the game screen returns by itself (the switch that
// waits for the selection screen's own reveal): the page of "Z" again.
TEST_F(SelectionTest, AfterTheLetterZTheRememberedPageIsShownAgain) {
    flow_test::fixture().completeAfter = 0.0f;  // every mini-game is won at once
    Boot();
    OpenFromMainScreen();
    RunFor(1.2f);
    const int last = Snap().panelCount() - 1;
    // With a single page the remembered number would be 0 anyway and the test would prove nothing.
    ASSERT_GT(last, 0);
    Snap().GoToPanel(last);
    RunFor(0.5f);
    Tap("Z");
    ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
    // The seventh game is the last one for Z. No button is tapped after it, so the switch back has
    // to come from the game screen.
    ASSERT_TRUE(RunUntil([] { return record().played.size() >= 7; }, 60.0f));
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    EXPECT_EQ(record().played.back().letter, "z");
    EXPECT_EQ(SelectionScreenHandler::ScrollSnapPanelNumber, last);
    EXPECT_EQ(Snap().currentPanel(), last) << "back on the page of the letter last pressed";
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SelectionTest, EveryFifthVisitAsksForARatingInsteadOfAnAdvert) {
    Boot();
    OpenFromMainScreen();  // visit 1: no rating, no game played yet so no advert
    RunFor(1.2f);
    struct Visit {
        int ratings;           // rating prompts so far
        int selectionAdverts;  // adverts asked for by the selection screen so far
    };
    // Starts with the counts of visit 1, so index i holds visit i + 1.
    std::vector<Visit> seen{{record().ratingPrompts, record().interstitialRequests}};
    int gameAdverts = 0;
    for (int visit = 2; visit <= 10; ++visit) {
        const int before = record().interstitialRequests;
        Tap("A");
        ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
        // Requests made between the tap and the game screen's reveal are booked to the game
        // screen. What remains of the total after subtracting them belongs to the selection
        // screen.
        gameAdverts += record().interstitialRequests - before;  // the game screen asks too
        Tap("BackButton");
        ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
        RunFor(1.2f);
        seen.push_back({record().ratingPrompts, record().interstitialRequests - gameAdverts});
    }
    EXPECT_EQ(gameAdverts, 9) << "one advert request per game screen";
    // Ratings rise at visits 5 and 10, and at those two visits the advert count stands still: 3
    // stays 3, and 7 stays 7. Visit 1 adds neither.
    const std::vector<int> ratings{0, 0, 0, 0, 1, 1, 1, 1, 1, 2};
    const std::vector<int> adverts{0, 1, 2, 3, 3, 4, 5, 6, 7, 7};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].ratings, ratings[i]) << "visit " << i + 1;
        EXPECT_EQ(seen[i].selectionAdverts, adverts[i]) << "visit " << i + 1;
    }
    // Holds only if the static count starts from 0 in this test.
    EXPECT_EQ(SelectionScreenHandler::visitCount(), 10);
}

TEST_F(SelectionTest, EachPageChangePlaysTheScrollSound) {
    Boot();
    OpenFromMainScreen();
    RunFor(1.2f);
    // The difference from this count is checked, so a scroll sound played while the screen opened
    // would not matter.
    const int before = flow_test::EffectsPlayed("scroll");
    Swipe(-400);
    Swipe(-400);
    Swipe(-400);
    // Makes sure the three swipes really turned three pages before their sounds are counted.
    EXPECT_EQ(Snap().currentPanel(), 3);
    EXPECT_EQ(flow_test::EffectsPlayed("scroll") - before, 3);
}

TEST_F(SelectionTest, TheMascotStandsLeftOfTheFirstLetterWhereverItScrolls) {
    Boot();
    OpenFromMainScreen();
    RunFor(1.2f);
    auto* dino = GameObject::FindObjectOfType<DinoPosition>();
    ASSERT_NE(dino, nullptr);
    // The mascot's edges are compared below, so its loading has to be finished first.
    ASSERT_FALSE(dino->isLoading());
    auto edges = [](const char* name) {
        Rect r = GameObject::Find(name)->GetComponent<ui::RectTransform>()->worldRect();
        return std::pair<float, float>{r.x, r.x + r.width};
    };
    // Compares world rectangles, so it also works when a swipe has moved "A" out of view: the
    // mascot's right edge must meet the letter's left edge within 0.02 units.
    auto check = [&](const char* when) {
        auto [letterLeft, letterRight] = edges("A");
        auto [dinoLeft, dinoRight] = edges("Dino");
        // The casts below silence warnings about the two edges that the structured bindings name
        // but the check does not need.
        EXPECT_NEAR(dinoRight, letterLeft, 0.02f) << when << ": touching the letter";
        (void)letterRight;
        (void)dinoLeft;
    };
    check("first page");
    const float yBefore = GameObject::Find("Dino")->transform().position().y;
    Swipe(-400);
    check("after a swipe");
    // Following the letter must change the mascot's x alone.
    EXPECT_FLOAT_EQ(GameObject::Find("Dino")->transform().position().y, yBefore);
}

// On a 16:9 screen, a 4:3 tablet and a 20:9 phone a page shows whole
// letters only, the mascot beside "A" on the first; each swipe turns a
// whole page, and swiping through shows every letter once.
class SelectionPagesTest : public SelectionTest,
                           public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The resolution is global and would carry over into the tests that run later.
    void TearDown() override {
        Screen::Reset();
        SelectionTest::TearDown();
    }
};

TEST_P(SelectionPagesTest, APageShowsWholeLettersAndASwipeTurnsAPage) {
    const auto [width, height] = GetParam();
    // Set before Boot, so that the screens are laid out for this size from the start.
    Screen::SetResolution(width, height);
    Boot();
    OpenFromMainScreen();
    RunFor(1.2f);
    const int pages = Snap().panelCount();
    ASSERT_GT(pages, 1);
    std::string seen = LettersInView();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], 'A');
    const Rect dino = GameObject::Find("Dino")->GetComponent<ui::RectTransform>()->worldRect();
    EXPECT_GE(dino.x, Camera::main()->ScreenToWorldPoint({0, 0, 0}).x) << "the mascot shows whole";
    // If the first page shows 4 letters, a full page holds 5.
    const size_t perPage = seen.size() + 1;  // the mascot's slot on the first page
    for (int page = 1; page < pages; ++page) {
        // A third of the width scales the gesture with the screen: about 427 pixels at 1280 and
        // 800 at 2400.
        Swipe(-static_cast<float>(width) / 3);
        ASSERT_EQ(Snap().currentPanel(), page) << "one page a swipe";
        const std::string shown = LettersInView();
        ASSERT_FALSE(shown.empty());
        // The last page is exempt because it takes whatever letters remain.
        if (page < pages - 1) {
            EXPECT_EQ(shown.size(), perPage) << "a full page";
        }
        seen += shown;
    }
    // Joining the pages in order catches a missing, a repeated and a misplaced letter in one
    // comparison.
    EXPECT_EQ(seen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Swipe(static_cast<float>(width) / 3);
    EXPECT_EQ(Snap().currentPanel(), pages - 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectionPagesTest,
                         testing::Values(std::pair{1280, 720}, std::pair{1024, 768},
                                         std::pair{2400, 1080}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence forms like 1280x720.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

struct BadCatalogue {
    // Becomes the end of the test's name, so it must consist of letters, digits or underscores.
    const char* name;
    const char* text;   // null: no catalogue registered at all
    const char* cause;  // part of the one error line
};

class BadCatalogueTest : public SelectionTest, public testing::WithParamInterface<BadCatalogue> {};

// A catalogue that cannot be used: one error line names the cause, and the
// built-in letters A to Z are wired instead, so the screen opens and plays.
TEST_P(BadCatalogueTest, TheBuiltInLettersAreUsedWithOneErrorLine) {
    const BadCatalogue& c = GetParam();
    std::string text = c.text ? c.text : "";
    // The missing case passes no text and skips the registration, while the others register their
    // broken text.
    Boot(c.text ? &text : nullptr, /*registerCatalogue=*/c.text != nullptr);
    GoToMainScreen();
    Tap("PlayButton");
    ASSERT_TRUE(RunUntil(
        [] { return SceneManager::GetActiveScene().name == "Scene2_SelectionScreen"; }, 3.0f));
    RunFor(4.0f);
    EXPECT_FALSE(TouchBlocked()) << "the screen is revealed";
    EXPECT_TRUE(Snap().enabled());
    // One error in total, and one match for every fragment below, together prove that a single
    // line carries the cause, the file name and the fallback.
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, c.cause), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "Category.json"), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "the built-in letters A to Z are used"), 1);
    // Pressed through the component because Z is not on the page in view. That it works shows the
    // fallback, as none of the test catalogues lists Z.
    GameObject::Find("Z")->GetComponent<ui::Button>()->Press();
    ASSERT_TRUE(
        RunUntil([] { return SceneManager::GetActiveScene().name == "Scene3_GameScreen"; }, 3.0f));
    EXPECT_EQ(CategoryManager::SelectedCategory, "Z");
}

// Entries are counted from 0, so the empty second entry is reported as entry 1. The last two
// catalogues also hold a valid "A": one bad entry is enough to drop the whole list.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, BadCatalogueTest,
    testing::Values(
        BadCatalogue{"Missing", nullptr, "could not be loaded"},
        BadCatalogue{"NotJson", "categoryButtons: A, B", "not valid JSON"},
        BadCatalogue{"NoList", R"({"buttons": []})", "no \"categoryButtons\" array"},
        BadCatalogue{"EmptyList", R"({"categoryButtons": []})", "lists no letters"},
        BadCatalogue{"EntryWithoutName", R"({"categoryButtons": [{"categoryName": "A"}, {}]})",
                     "entry 1 has no \"categoryName\""},
        BadCatalogue{"UnknownButton",
                     R"({"categoryButtons": [{"categoryName": "A"}, {"categoryName": "AB"}]})",
                     "names a button that does not exist: \"AB\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, ALetterListedTwiceIsNamedOnceAndItsButtonWiredOnce) {
    std::string text = R"({"categoryButtons": [{"categoryName": "A"}, {"categoryName": "B"},
                                               {"categoryName": "A"}, {"categoryName": "A"}]})";
    Boot(&text);
    OpenFromMainScreen();
    RunFor(1.2f);
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "lists \"A\" 3 times"), 1);
    // Three listings must leave one listener; with three, a single tap would run the handler three
    // times.
    EXPECT_EQ(GameObject::Find("A")->GetComponent<ui::Button>()->onClick.listenerCount(), 1u);
    int switches = 0;
    // Subscribed after the selection screen has opened, so the count covers just the switch that
    // the tap causes.
    SceneManager::activeSceneChanged().Subscribe([&](Scene, Scene) { ++switches; });
    Tap("A");
    ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
    EXPECT_EQ(switches, 1) << "one tap, one switch";
    EXPECT_EQ(CategoryManager::SelectedCategory, "A");
}

TEST_F(SelectionTest, MembersTheRecordsDoNotDeclareAreIgnored) {
    std::string text =
        R"({"version": 3, "categoryButtons": [{"categoryName": "B", "colour": "red"}]})";
    Boot(&text);
    OpenFromMainScreen();
    RunFor(1.2f);
    Snap().GoToPanel(1);
    RunFor(0.5f);
    Tap("B");
    EXPECT_EQ(CategoryManager::SelectedCategory, "B");
    // "A" exists as a button but is not in this catalogue, so pressing it must leave the stored
    // "B" untouched.
    GameObject::Find("A")->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(CategoryManager::SelectedCategory, "B") << "only the catalogue's letters are wired";
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
