/*
 * Runs the main, selection and game screens headless over test services and drives them by taps
 * and swipes. Set-up registers the scenes and templates but loads nothing, so a test calls Boot
 * first, which registers the letter catalogue and enters scene 0. From there scene switches go
 * through the facade, and the waits poll the active scene's name and the touch blocker frame by
 * frame.
 */
#include "ScreensWorld.h"

#include <fstream>
#include <sstream>

#include "content/scenes/Scenes.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "services/PluginManager.h"

namespace flow_test {

// The reset comes before the registrations and the fixture settings because it clears the
// catalogue and restores those settings.
void ScreensTest::SetUp() {
    HarnessTest::SetUp();
    ResetRunState();
    engine::SceneManager::RegisterScene(0, "Scene0_Splash", [] { BuildServices(); });
    engine::SceneManager::RegisterScene(1, "Scene1_MainScreen", content::BuildMainScene);
    engine::SceneManager::RegisterScene(2, "Scene2_SelectionScreen", content::BuildSelectionScene);
    engine::SceneManager::RegisterScene(3, "Scene3_GameScreen", content::BuildGameScene);
    RegisterSequenceTemplates();
    fixture().completeAfter = -1.0f;  // the mini-games wait for the test
    pointer = std::make_unique<testing_harness::Pointer>(harness());
    InstallCanvasLayout();
}

void ScreensTest::TearDown() {
    pointer.reset();
    ResetRunState();
    HarnessTest::TearDown();
}

// A given text wins over the flag; with no text and a false flag nothing is registered, which
// leaves the catalogue to the test.
void ScreensTest::Boot(const std::string* catalogueText, bool registerCatalogue) {
    if (catalogueText) {
        std::string text = *catalogueText;
        // The loader holds its own copy of the text, so it does not depend on the caller's string
        // when it runs.
        engine::Assets::Register<engine::TextAsset>("Assets/Json/Category.json", {"Json"}, [text] {
            return std::make_shared<engine::TextAsset>(engine::TextAsset{"Category.json", text});
        });
    } else if (registerCatalogue) {
        content::RegisterCategoryCatalogue(std::string(ALPHABET_SOURCE_DIR) +
                                           "/content/data/Category.json");
    }
    engine::SceneManager::LoadScene(0);
    RunFor(0.2f);  // the facade gathers its handlers and indexes the catalogue
}

void ScreensTest::GoToMainScreen() {
    PluginManager::Instance()->SwitchScene(GameScene::MainScreen);
    ASSERT_TRUE(RunUntilRevealed("Scene1_MainScreen"));
}

void ScreensTest::Tap(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    pointer->TapScreen(ScreenPointOf(*go));
}

// Only x changes: a dx of -300 drags from 640 to 340 at height 330.
void ScreensTest::Swipe(float dxPixels) {
    const engine::Vector2 middle{640, 330};
    pointer->DragScreen(middle, {middle.x + dxPixels, middle.y}, 0.3f);
    RunFor(0.5f);  // the snap settles
}

bool ScreensTest::RunUntilRevealed(const std::string& sceneName, float timeout) {
    return RunUntil(
        [&] {
            return engine::SceneManager::GetActiveScene().name == sceneName && !TouchBlocked() &&
                   engine::SceneManager::GetActiveScene().isLoaded();
        },
        timeout);
}

// The facade's IsTouchEnabled is true while the blocker is shown, so it is returned without
// negation; with no facade, touch counts as free.
bool ScreensTest::TouchBlocked() const {
    PluginManager* facade = PluginManager::Instance();
    return facade && facade->IsTouchEnabled();
}

}  // namespace flow_test
