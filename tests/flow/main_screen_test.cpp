// The main screen as content builds it: its settings button clicks and
// opens the settings panel on the same screen; its play button plays its
// own clip and opens the selection screen on its first page.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "content/services/ServicesObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainScreenHandler.h"
#include "flow/SelectionScreenHandler.h"
#include "services/AudioHandler.h"
#include "services/CommonCanvasHandler.h"
#include "services/PluginManager.h"
#include "services/SettingsHandler.h"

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

// The settings button against the real services object (its settings
// handler, panel and common canvas, as the game builds them).
class MainScreenWithRealServicesTest : public flow_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        SceneManager::RegisterScene(0, "Scene0_Splash", [] { content::BuildServicesObject(); });
    }
};

TEST_F(MainScreenWithRealServicesTest, SettingsOpensTheSettingsPanelOverTheMainScreen) {
    Boot();
    GoToMainScreen();
    PluginManager& facade = *PluginManager::Instance();
    auto* settings = facade.gameObject().GetComponent<SettingsHandler>();
    ASSERT_NE(settings, nullptr);
    GameObject& panel = *settings->settings;
    ASSERT_FALSE(panel.activeSelf());
    facade.commonSounds = {{CommonSound::ButtonClick, flow_test::MakeClip("click")}};
    AudioSource& effects = *facade.gameObject().GetComponent<AudioHandler>()->soundsAudioSource();
    const size_t voicesBefore = effects.voices().size();

    Tap("SettingsButton");
    EXPECT_GT(effects.voices().size(), voicesBefore) << "the button clicks";
    RunFor(CommonCanvasHandler::AnimDuration + 0.1f);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_NEAR(panel.GetComponent<ui::RectTransform>()->anchoredPosition().y, 0, 0.1f)
        << "dropped in";
    GameObject& dimming = *CommonCanvasHandler::Instance()->backgroundPanel;
    EXPECT_TRUE(dimming.activeSelf());
    EXPECT_FLOAT_EQ(dimming.GetComponent<ui::Image>()->color().a, 0.75f);
    EXPECT_FALSE(TouchBlocked());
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
