// The main screen as content builds it: its settings button clicks and
// opens the settings panel on the same screen; its play button plays its
// own clip and opens the selection screen on its first page.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/Scene.h"
#include "flow/MainScreenHandler.h"
#include "flow/SelectionScreenHandler.h"

using namespace engine;

namespace {

class MainScreenTest : public flow_test::ScreensTest {};

TEST_F(MainScreenTest, SettingsClicksAndStaysOnTheMainScreen) {
    Boot();
    GoToMainScreen();
    Tap("SettingsButton");
    RunFor(1.0f);
    EXPECT_EQ(flow_test::EffectsPlayed("common_buttonclick"), 1);
    EXPECT_EQ(flow_test::EffectsPlayed("mainscreen_play"), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1_MainScreen");
}

TEST_F(MainScreenTest, PlayUsesItsOwnClipAndOpensTheFirstPage) {
    Boot();
    GoToMainScreen();
    auto* handler = GameObject::FindObjectOfType<MainScreenHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->playButtonClip, nullptr) << "the clip comes from the sound registry";
    EXPECT_EQ(handler->playButtonClip->name(), "mainscreen_play");
    SelectionScreenHandler::ScrollSnapPanelNumber = 7;
    Tap("PlayButton");
    EXPECT_EQ(SelectionScreenHandler::ScrollSnapPanelNumber, 0);
    EXPECT_EQ(flow_test::EffectsPlayed("mainscreen_play"), 1);
    EXPECT_EQ(flow_test::EffectsPlayed("common_buttonclick"), 0);
    // The waiting switch: the selection screen reveals itself once wired.
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    EXPECT_TRUE(GameObject::FindObjectOfType<SelectionScreenHandler>()->isWired());
}

}  // namespace
