// Scene 1: the main screen. A title, the mascots, a big play button that
// leads to the letter selection, a crayon button that opens the colouring
// pages and a settings button in the corner.
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainScreenHandler.h"
#include "flow/SoundLoader.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"

namespace content {

void BuildMainScene() {
    engine::GameObject& cameraObject = CreateMainCamera();
    auto& camera = *cameraObject.GetComponent<engine::Camera>();
    engine::ui::Canvas& canvas = kit::CreateCanvas("Canvas", camera);
    engine::Transform& root = canvas.transform();
    kit::CreateBackground(root, kit::Sky);

    kit::CreateLabel(root, "Title", "ABC", 150, engine::Color::FromBytes(255, 255, 255),
                     {0.5f, 1.0f}, {0, -150}, {900, 200});
    kit::CreateEmoji(root, "Dino", "🦕", {0.0f, 0.0f}, {230, 200}, {300, 300});
    kit::CreateEmoji(root, "Robot", "🤖", {1.0f, 0.0f}, {-220, 180}, {240, 240});

    engine::GameObject& handlerObject = engine::GameObject::Create("MainScreenHandler");
    auto& handler = handlerObject.AddComponent<MainScreenHandler>();
    // The play button's own clip comes from the sound registry of scene 0.
    if (SoundLoader* sounds = SoundLoader::Instance())
        handler.playButtonClip = sounds->GetAudioClip("mainscreen_play");

    engine::ui::Button& play =
        kit::CreateButton(root, "PlayButton", engine::Color::FromBytes(120, 220, 110), {0.5f, 0.5f},
                          {0, -80}, {300, 300}, "▶️");
    play.onClick.AddListener(&handler, [&handler] { handler.OnPlayButtonClicked(); });

    // The crayon, top left, opens the colouring pages.
    engine::ui::Button& colouring =
        kit::CreateButton(root, "ColouringButton", engine::Color::FromBytes(255, 150, 200),
                          {0.0f, 1.0f}, {120, -120}, {190, 190}, "🖍️");
    colouring.onClick.AddListener(&handler, [] {
        if (PluginManager* facade = PluginManager::Instance()) {
            facade->PlaySound(CommonSound::ButtonClick);
            facade->SwitchScene(GameScene::ColouringScreen);
        }
    });

    engine::ui::Button& settings =
        kit::CreateButton(root, "SettingsButton", engine::Color::FromBytes(255, 200, 90),
                          {1.0f, 1.0f}, {-90, -90}, {130, 130}, "⚙️");
    settings.onClick.AddListener(&handler, [&handler] { handler.OnSettingsButtonClicked(); });
}

}  // namespace content
