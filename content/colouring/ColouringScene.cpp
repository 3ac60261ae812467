/*
 * Builds the colouring scene in one pass as it loads: main camera, brush, render camera, undo
 * history, keeper, page book with its strip, panel and back button. The parts are tied together by
 * shared settings rather than by pointers set here: the render camera's input looks at the layer
 * the book puts its page on, and the keeper and the book are given the same save folder. The
 * functions here create and configure objects; the painting is left to their components.
 */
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
#include "content/colouring/PageBook.h"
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
#include "engine/ui/CanvasScaler.h"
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

void BuildBrush() {
    GameObject& go = GameObject::Create("Brush");
    // Kept inactive while the fields are filled in, so that the component wakes with its textures,
    // materials and colours in place.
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
    // Clearing would wipe the strokes already in the buffer; new stamps have to land on top of
    // them.
    camera.SetClearFlags(engine::CameraClearFlags::Nothing);
    camera.SetDepth(-10);
    auto& input = go.AddComponent<col::InputController>();
    input.steps = 6;
    // This is a bit mask, not a layer number: layer 8, for instance, would give 256.
    // PageBook::Open puts its page on the same layer, and the two must agree for input to find the
    // page.
    input.layer = 1u << col::ColouringResources::ColorObjectLayer();
    go.AddComponent<col::RenderingController>();
}

}  // namespace

// The back button, top left: to the main screen.
void BuildBackButton(engine::Camera& camera) {
    engine::ui::Canvas& canvas = kit::CreateCanvas("BackCanvas", camera, 11);
    // Anchor {0, 1} is the top left corner, so the offset goes 90 right and 90 down.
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
    // Each page shows its saved paint and is saved again after every stroke.
    GameObject::Create("Keeper").AddComponent<col::PictureKeeper>().folderName =
        col::DemoUI::SaveFolder;
    GameObject& bookGo = GameObject::Create("Pages");
    // PageBook::Awake reads folderName to find the saved paint for its thumbnails, so the object
    // is activated after the folder is set.
    bookGo.SetActive(false);
    auto& book = bookGo.AddComponent<colouring::PageBook>();
    book.folderName = col::DemoUI::SaveFolder;
    bookGo.SetActive(true);
    engine::ui::Canvas& strip = kit::CreateCanvas("StripCanvas", camera, 10);
    // Scaled with the screen's height, as the page above it is.
    strip.gameObject().GetComponent<engine::ui::CanvasScaler>()->SetMatchWidthOrHeight(1);
    // Applies the new match value before the strip is built under this canvas.
    strip.UpdateLayout();
    // The strip needs the names and thumbnails that Awake fills, so the book must be active by
    // now. OpenLast follows because it may scroll these slots to the page it opens.
    book.BuildStrip(strip.transform());
    book.OpenLast();
    colouring::BuildChildPanel(camera);
    BuildBackButton(camera);
}

}  // namespace content
