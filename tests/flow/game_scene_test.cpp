// The game screen as content builds it: the debug grid's buttons load a
// single template (and hide the grid); the back button leads to the
// selection screen.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/CategoryManager.h"
#include "flow/FlowStartOptions.h"
#include "services/PluginManager.h"

using namespace engine;
using flow_test::record;

namespace {

class GameSceneTest : public flow_test::ScreensTest {
protected:
    // The letter is chosen before the switch, as the game screen takes it from there when it
    // starts. On return the first mini-game has started, so a test begins with at least one
    // record.
    void OpenGameScreen(const std::string& letter) {
        CategoryManager::SelectedCategory = letter;
        PluginManager::Instance()->SwitchScene(GameScene::GameScreen);
        ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
        ASSERT_TRUE(RunUntil([] { return !record().played.empty(); }, 3.0f));
    }
};

TEST_F(GameSceneTest, AGridButtonLoadsItsTemplateAndHidesTheGrid) {
    // Set before anything is loaded, so the option is in place when the game screen is built.
    FlowStartOptions::debugGrid = true;
    Boot();
    OpenGameScreen("B");
    GameObject* grid = GameObject::Find("Grid");
    ASSERT_NE(grid, nullptr) << "shown when the run asks for it";
    Tap("SmallTracing");
    EXPECT_FALSE(grid->activeSelf());
    // The first record is the sequence's own mini-game and the second the button's. "SmallTracing"
    // is the tracing template on the small letter, hence "b" for the chosen "B".
    ASSERT_TRUE(RunUntil([] { return record().played.size() == 2; }, 3.0f));
    EXPECT_EQ(record().played[1].templateName, "TracingGame_0");
    EXPECT_EQ(record().played[1].letter, "b");
}

TEST_F(GameSceneTest, TheGridIsHiddenByDefault) {
    Boot();
    OpenGameScreen("C");
    // Find sees active objects only, so a hidden grid gives null.
    EXPECT_EQ(GameObject::Find("Grid"), nullptr);
    Tap("BackButton");
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    // Leaving by Back started no further mini-game.
    EXPECT_EQ(record().played.size(), 1u);
}

}  // namespace
