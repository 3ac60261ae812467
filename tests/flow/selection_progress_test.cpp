// What the screens show of the child's progress: stars on the finished
// letters' buttons (read back from a saved frame), the sparkle over the
// letter to play next, the play button opening the selection on that
// letter's page, and the break screen of the daily limit taking every touch.
#include <gtest/gtest.h>

#include <cmath>

#include "ScreensWorld.h"
#include "content/services/ServicesObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "flow/LetterProgressMark.h"
#include "services/BreakScreenHandler.h"
#include "services/Calendar.h"
#include "services/PlayTimeKeeper.h"
#include "services/ProgressStore.h"

using namespace engine;

namespace {

constexpr Calendar::Day Today{std::chrono::year{2027} / 1 / 4};

float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class SelectionProgressTest : public flow_test::ScreensTest {
protected:
    void SetUp() override {
        Calendar::Pin(Today);
        ScreensTest::SetUp();
    }
    void TearDown() override {
        PlayTimeKeeper::SetRunLimit(std::nullopt);
        Calendar::Pin(std::nullopt);
        ScreensTest::TearDown();
    }
    // Progress of earlier runs: A to J once, B three times; K is next.
    void PlayedEarlier() {
        ProgressStore& store = ProgressStore::Shared();
        for (char c = 'A'; c <= 'J'; ++c) store.RecordFinish(c, Today);
        for (int i = 0; i < 2; ++i) store.RecordFinish('B', Today);
        ASSERT_TRUE(store.Save());
        store.Reload();  // a fresh start reads the file
    }
    void OpenSelection() {
        GoToMainScreen();
        Tap("PlayButton");
        ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
        RunFor(1.3f);  // the slide-in
    }
    GameObject& Under(const std::string& letter, const std::string& child) {
        GameObject* tile = GameObject::Find(letter);
        EXPECT_NE(tile, nullptr) << letter;
        GameObject* found = tile ? flow_test::FindUnder(*tile, child) : nullptr;
        EXPECT_NE(found, nullptr) << letter << "/" << child;
        return found ? *found : *tile;
    }
};

TEST_F(SelectionProgressTest, PlayOpensOnTheNextLetterWhoseButtonSparkles) {
    PlayedEarlier();
    Boot();
    OpenSelection();
    auto& snap = *GameObject::Find("ScrollView")->GetComponent<ui::ScrollSnap>();
    EXPECT_GT(snap.currentPanel(), 0) << "K is not on the first page";
    // K's button is in view, A's and Z's are not.
    auto inView = [](const char* letter) {
        const float x = flow_test::ScreenPointOf(*GameObject::Find(letter)).x;
        return x > 0 && x < 1280;
    };
    EXPECT_TRUE(inView("K"));
    EXPECT_FALSE(inView("A"));
    EXPECT_FALSE(inView("Z"));
    struct Case {
        const char* letter;
        bool star, bright, next;
    };
    for (const Case& c : {Case{"A", true, false, false}, Case{"B", false, true, false},
                          Case{"J", true, false, false}, Case{"K", false, false, true},
                          Case{"L", false, false, false}, Case{"Z", false, false, false}}) {
        EXPECT_EQ(Under(c.letter, "Star").activeSelf(), c.star) << c.letter;
        EXPECT_EQ(Under(c.letter, "BrightStar").activeSelf(), c.bright) << c.letter;
        EXPECT_EQ(Under(c.letter, "NextMark").activeSelf(), c.next) << c.letter;
    }
}

TEST_F(SelectionProgressTest, WithoutProgressPlayOpensOnTheFirstLetter) {
    Boot();
    OpenSelection();
    EXPECT_EQ(GameObject::Find("ScrollView")->GetComponent<ui::ScrollSnap>()->currentPanel(), 0);
    EXPECT_TRUE(Under("A", "NextMark").activeSelf());
    EXPECT_FALSE(Under("A", "Star").activeSelf());
}

TEST_F(SelectionProgressTest, TheStarsShowInTheSavedFrame) {
    if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
    ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
    PlayedEarlier();
    Boot();
    OpenSelection();
    Step();
    const std::string path = harness().dataDir() + "/selection.png";
    ASSERT_TRUE(Renderer::instance()->SaveScreenshotPNG(path));
    auto frame = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(frame);
    auto pixel = [&](Vector2 p) {
        return frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // A tile's own colour, low in its middle (below the letters; the tiles
    // are 330 pixels high on this screen).
    auto tileColour = [&](const std::string& letter) {
        return pixel(flow_test::ScreenPointOf(*GameObject::Find(letter)) - Vector2{0, 150});
    };
    // J (finished) and K (not yet) are in view, on the page of K.
    const Vector2 jStar = flow_test::ScreenPointOf(Under("J", "Star"));
    const Vector2 kCorner = flow_test::ScreenPointOf(Under("K", "Star"));
    ASSERT_GT(jStar.x, 0);
    ASSERT_LT(kCorner.x, 1280);
    EXPECT_GT(Distance(pixel(jStar), tileColour("J")), 0.4f)
        << "J's star is drawn over its tile: " << pixel(jStar) << " on " << tileColour("J");
    EXPECT_GT(pixel(jStar).r, 0.9f);
    EXPECT_GT(pixel(jStar).g, 0.7f) << "a yellow star";
    EXPECT_LT(Distance(pixel(kCorner), tileColour("K")), 0.05f)
        << "K has no star: " << pixel(kCorner) << " on " << tileColour("K");
}

class BreakOverScreensTest : public SelectionProgressTest {
protected:
    void SetUp() override {
        SelectionProgressTest::SetUp();
        SceneManager::RegisterScene(0, "Scene0_Splash", [] { content::BuildServicesObject(); });
    }
};

TEST_F(BreakOverScreensTest, TheBreakScreenTakesEveryTouch) {
    PlayTimeKeeper::SetRunLimit(15);
    ProgressStore::Shared().AddPlaySeconds(Today, 15 * 60);
    Boot();
    GoToMainScreen();
    RunFor(0.2f);
    BreakScreenHandler* breaks = BreakScreenHandler::Instance();
    ASSERT_NE(breaks, nullptr);
    ASSERT_TRUE(breaks->isShown());
    Tap("PlayButton");
    RunFor(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1_MainScreen");
    EXPECT_EQ(flow_test::EffectsPlayed("mainscreen_play"), 0);
}

}  // namespace
