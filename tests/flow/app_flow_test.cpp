// The whole flow as the game is set up: content's four scenes with the real
// services object and sound registry, from the splash (whose video is not
// there in the test's streaming folder) through the main screen's settings
// and play buttons, the selection screen and a letter, to the game screen.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "content/audio/AudioLibrary.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include "flow/CategoryManager.h"
#include "flow/MainScreenHandler.h"
#include "flow/SoundLoader.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"
#include "harness/Wav.h"

#include <filesystem>
#include <fstream>
#include "services/PluginManager.h"
#include "services/PopUpDialogHandler.h"

using namespace engine;
using flow_test::record;

namespace {

// Drives the registered content scenes headlessly with simulated taps and key presses, then checks
// the active scene, the music clip, the logged errors and what the fixture mini-games recorded.
// SetUp clears the shared state, then installs the sound library, scenes, letter catalogue and
// mini-game templates, all before a test loads scene 0. Tests then alternate an input with a wait,
// since screen changes take many frames. Scene names gathered by the subscription show the order
// of entry.
class AppFlowTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // Comes first because it empties the catalogue and resets the fixture settings; run later,
        // it would undo the registrations and the completeAfter value set below.
        flow_test::ResetRunState();
        content::AudioLibrary::SetShared(content::AudioLibrary::Load(MakeAudioFolder()));
        content::RegisterScenes();
        content::RegisterCategoryCatalogue(std::string(ALPHABET_SOURCE_DIR) +
                                           "/content/data/Category.json");
        flow_test::RegisterSequenceTemplates();
        // A negative time means a mini-game never wins, so the game screen stays on its first slot
        // while the test looks at it and presses back.
        flow_test::fixture().completeAfter = -1.0f;
        pointer = std::make_unique<testing_harness::Pointer>(harness());
        flow_test::InstallCanvasLayout();
        SceneManager::activeSceneChanged().Subscribe(
            [this](Scene, Scene next) { entered.push_back(next.name); });
    }
    void TearDown() override {
        // The pointer was built on the harness, so it is released before HarnessTest::TearDown.
        pointer.reset();
        content::AudioLibrary::SetShared(nullptr);
        flow_test::ResetRunState();
        HarnessTest::TearDown();
    }
    // A small audio folder of short generated clips with its manifest.
    std::string MakeAudioFolder() {
        const std::string folder = harness().dataDir() + "/audio";
        std::filesystem::create_directories(folder);
        std::string manifest = "[";
        auto add = [&](const std::string& name, const char* kind) {
            const int rate = 8000;
            testing_harness::WriteWav(folder + "/" + name + ".wav",
                                      testing_harness::Tone(rate / 4, 1, rate), 1, rate);
            // The manifest holds just "[" before the first entry, so its size is 1 and no comma is
            // written; each later entry is preceded by one.
            if (manifest.size() > 1) manifest += ",";
            // Names go into the JSON unescaped, so they must not contain quotes or backslashes.
            manifest += R"({"name": ")" + name + R"(", "file": ")" + name + R"(.wav", "kind": ")" +
                        kind + R"("})";
        };
        // The tests index backgroundMusics up to 4, so at least five music clips are needed.
        for (int i = 0; i < 6; ++i) add("music_" + std::to_string(i), "music");
        for (const char* e : {"transition", "scroll", "mainscreen_play", "common_buttonclick"})
            add(e, "effect");
        // The temporary stream closes at the end of this statement, so the manifest is complete on
        // disk before SetUp loads the folder.
        std::ofstream(folder + "/manifest.json") << manifest << "]";
        return folder;
    }
    // Passing a root limits the search to that panel, for button names that other objects may
    // share. A failed ASSERT here leaves only Tap; the calling test carries on.
    void Tap(const std::string& name, GameObject* under = nullptr) {
        GameObject* go = under ? flow_test::FindUnder(*under, name) : GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        pointer->TapScreen(flow_test::ScreenPointOf(*go));
    }
    bool RunUntilRevealed(const std::string& scene, float timeout = 10.0f) {
        return RunUntil(
            [&] {
                // The name is compared first, so the facade is not dereferenced until the wanted
                // scene is active. IsTouchEnabled is true while the blocker swallows touches,
                // hence the negation.
                return SceneManager::GetActiveScene().name == scene &&
                       !PluginManager::Instance()->IsTouchEnabled();
            },
            timeout);
    }
    std::unique_ptr<testing_harness::Pointer> pointer;
    std::vector<std::string> entered;
};

TEST_F(AppFlowTest, FromTheSplashToALetter) {
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilRevealed("Scene1_MainScreen"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Scene0_Splash", "Scene1_MainScreen"}));
    // The missing video is logged exactly once and does not stop the splash from moving on to the
    // main screen.
    EXPECT_EQ(log().Count(LogLevel::Error, "SplashScreenVideo.mp4"), 1);
    ASSERT_NE(SoundLoader::Instance(), nullptr);
    // The main and selection screens share clip 4, while the game screen switches to clip 0.
    EXPECT_EQ(flow_test::CurrentMusic(), SoundLoader::Instance()->backgroundMusics[4]);

    Tap("SettingsButton");
    RunFor(1.0f);
    GameObject* settings = GameObject::Find("SettingsPanel");
    ASSERT_NE(settings, nullptr) << "the settings panel is shown";
    EXPECT_TRUE(settings->activeInHierarchy());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1_MainScreen");
    Tap("CloseButton", settings);
    RunFor(1.0f);

    Tap("PlayButton");
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    RunFor(1.2f);
    Tap("A");
    ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));
    // Touch can be released before the mini-game's Start has recorded itself, so this waits
    // separately.
    ASSERT_TRUE(RunUntil([] { return !record().played.empty(); }, 3.0f));
    EXPECT_EQ(record().played[0].letter, "A");
    EXPECT_EQ(CategoryManager::SelectedCategory, "A");
    EXPECT_EQ(flow_test::CurrentMusic(), SoundLoader::Instance()->backgroundMusics[0]);

    Tap("BackButton");
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    EXPECT_EQ(flow_test::CurrentMusic(), SoundLoader::Instance()->backgroundMusics[4]);
}

// Escape (a desktop's back key, as the phone's) on every screen: back from
// the game screen to the selection, from the selection to the main screen,
// and there it asks before leaving; "Stay" stays, "Leave" ends the game.
TEST_F(AppFlowTest, TheBackKeyGoesBackAScreenAndAsksBeforeLeaving) {
    // Holds the key down for one frame and up for the next, so that every call is a fresh press
    // and not one long hold.
    auto press = [&] {
        engine::Input::SimulateKeyDown(engine::KeyCode::Escape);
        Step();
        engine::Input::SimulateKeyUp(engine::KeyCode::Escape);
        Step();
    };
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilRevealed("Scene1_MainScreen"));
    Tap("PlayButton");
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    RunFor(1.2f);
    Tap("A");
    ASSERT_TRUE(RunUntilRevealed("Scene3_GameScreen"));

    press();
    ASSERT_TRUE(RunUntilRevealed("Scene2_SelectionScreen"));
    RunFor(1.2f);
    press();
    ASSERT_TRUE(RunUntilRevealed("Scene1_MainScreen"));

    PopUpDialogHandler& dialog = *GameObject::FindObjectOfType<PopUpDialogHandler>();
    press();
    RunFor(1.0f);
    ASSERT_TRUE(dialog.popUpDailog->activeInHierarchy()) << "asks before leaving";
    EXPECT_EQ(dialog.titleField->text(), MainScreenHandler::LeaveQuestion);
    // Opening the question must not request the quit by itself; only the positive button does.
    EXPECT_FALSE(engine::Application::quitRequested());
    press();  // the back key again answers "stay"
    RunFor(1.0f);
    EXPECT_FALSE(dialog.popUpDailog->activeInHierarchy());
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1_MainScreen");

    // Asks again after "stay", showing that a dismissed dialog can be reopened.
    press();
    RunFor(1.0f);
    ASSERT_TRUE(dialog.popUpDailog->activeInHierarchy());
    Tap("PositiveButton", dialog.popUpDailog.get());
    RunFor(1.0f);
    EXPECT_TRUE(engine::Application::quitRequested()) << "Leave ends the game";
    // The quit request is application-wide state, so it is cleared here to keep it from leaking
    // into later tests.
    engine::Application::ResetQuit();
}

}  // namespace

namespace {

// Waits here go by scene name alone, so a fixed 1.5 s follows each switch to let the panel open
// before the next lookup or tap.
TEST_F(AppFlowTest, TheCrayonOpensTheColouringPagesAndBackReturns) {
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilRevealed("Scene1_MainScreen"));
    Tap("ColouringButton");
    ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Colouring"; }, 5.0f));
    RunFor(1.5f);  // the reveal
    EXPECT_NE(GameObject::Find("House"), nullptr) << "the pictures are there";
    Tap("BackButton");
    ASSERT_TRUE(
        RunUntil([] { return SceneManager::GetActiveScene().name == "Scene1_MainScreen"; }, 5.0f));
    RunFor(1.5f);
    EXPECT_NE(GameObject::Find("PlayButton"), nullptr);
}

}  // namespace
