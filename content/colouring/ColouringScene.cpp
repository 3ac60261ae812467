#include "content/colouring/ColouringScene.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "colouring/BrushController.h"
#include "colouring/ColouringResources.h"
#include "colouring/DemoUI.h"
#include "colouring/HistoryController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/PaintableScreenshot.h"
#include "colouring/PictureKeeper.h"
#include "colouring/RenderingController.h"
#include "content/colouring/ColouringPanel.h"
#include "content/colouring/ColouringPictures.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
namespace col = ::colouring;

// Where the pictures sit: a 2 x 2 grid centred on x = -2, the point the
// square screenshot looks at.
constexpr float PictureScale = 1.25f;
const engine::Vector3 PicturePlaces[] = {
    {-5.4f, 3.5f, 0}, {1.4f, 3.5f, 0}, {-5.4f, -3.5f, 0}, {1.4f, -3.5f, 0}};

void BuildBrush() {
    GameObject& go = GameObject::Create("Brush");
    go.SetActive(false);
    auto& brush = go.AddComponent<col::BrushController>();
    brush.brushType = col::BrushType::Stroke;
    brush.brushScale = 1.5f;
    brush.patternScale = 2;
    brush.lineCount = 6;
    brush.brushColor = Color::FromBytes(230, 60, 80);
    brush.brushTexture = colouring::BrushStamp();
    brush.patternTexture = colouring::PatternTile();
    brush.brushMat = engine::Material::Create(std::string(engine::Shaders::Brush));
    brush.patternhMat = engine::Material::Create(std::string(engine::Shaders::Pattern));
    for (int i = 0; i < 8; ++i) brush.lineColors.push_back(kit::Rainbow(i, 8));
    go.SetActive(true);
}

void BuildRenderCamera() {
    GameObject& go = GameObject::Create("RenderCamera");
    go.transform().SetPosition({0, 0, -10});
    auto& camera = go.AddComponent<engine::Camera>();
    // It draws nothing itself: its view is where the stamps land in a buffer.
    camera.SetOrthographicSize(5);
    camera.SetCullingMask(0);
    camera.SetClearFlags(engine::CameraClearFlags::Nothing);
    camera.SetDepth(-10);
    auto& input = go.AddComponent<col::InputController>();
    input.steps = 6;
    input.layer = 1u << col::ColouringResources::ColorObjectLayer();
    go.AddComponent<col::RenderingController>();
}

void BuildPictures() {
    const int layer = col::ColouringResources::ColorObjectLayer();
    const std::vector<std::string> names = colouring::PictureNames();
    for (size_t i = 0; i < names.size() && i < std::size(PicturePlaces); ++i) {
        const colouring::LineArt art = colouring::DrawPicture(names[i]);
        GameObject& go = GameObject::Create(names[i]);
        go.SetActive(false);
        go.SetLayer(layer);
        go.transform().SetPosition(PicturePlaces[i]);
        go.transform().SetLocalScale({PictureScale, PictureScale, 1});
        go.AddComponent<engine::SpriteRenderer>(art.fill);
        auto& paintable = go.AddComponent<col::Paintable>();
        paintable.texScale = 2;
        // Region fills stop at the outlines.
        paintable.lineArt = art.lines->texture();
        // The outlines stay on top of the paint.
        GameObject& lines = GameObject::Create(names[i] + "Lines", &go.transform());
        lines.SetLayer(layer);
        lines.AddComponent<engine::SpriteRenderer>(art.lines).SetSortingOrder(1);
        go.SetActive(true);
    }
}

}  // namespace

// The back button, top left: to the main screen.
void BuildBackButton(engine::Camera& camera) {
    engine::ui::Canvas& canvas = kit::CreateCanvas("BackCanvas", camera, 11);
    engine::ui::Button& back =
        kit::CreateButton(canvas.transform(), "BackButton", Color::FromBytes(255, 200, 90), {0, 1},
                          {90, -90}, {130, 130}, "⬅️");
    back.onClick.AddListener(&back, [] {
        if (PluginManager* facade = PluginManager::Instance()) {
            facade->PlaySound(CommonSound::ButtonClick);
            facade->SwitchScene(GameScene::MainScreen);
        } else {
            // Opened on its own (--colouring): no services, no transition.
            engine::SceneManager::LoadScene(static_cast<int>(GameScene::MainScreen));
        }
    });
}

void BuildColouringScene() {
    GameObject& cameraGo = CreateMainCamera();
    auto& camera = *cameraGo.GetComponent<engine::Camera>();
    camera.SetBackgroundColor(Color::FromBytes(250, 244, 230));
    BuildBrush();
    BuildRenderCamera();
    GameObject::Create("History").AddComponent<col::HistoryController>();
    BuildPictures();
    // Each picture shows its saved paint and is saved again after every stroke.
    GameObject::Create("Keeper").AddComponent<col::PictureKeeper>().folderName =
        col::DemoUI::SaveFolder;
    colouring::BuildChildPanel(camera);
    BuildBackButton(camera);
}

}  // namespace content
