// Scene 2: the letter selection screen. The letters A to Z are tiles on a
// paged, snapping scroll view: a page is as many whole tiles as the screen
// is wide (four on 16:9, three on 4:3), so no tile is ever cut at an edge
// and one swipe turns a whole page. The dinosaur mascot stands left of "A"
// in the first page's first slot; the panel holding them slides in from the
// right once the screen is revealed. Each tile carries the marks of the
// child's progress (a star, a sparkle over the next letter).
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "flow/DinoPosition.h"
#include "flow/LetterProgressMark.h"
#include "flow/SelectionScreenHandler.h"

namespace content {

namespace {

constexpr float TileStep = 300;  // canvas units from one letter to the next
const engine::Vector2 TileSize{250, 330};

}  // namespace

void BuildSelectionScene() {
    engine::GameObject& cameraObject = CreateMainCamera();
    auto& camera = *cameraObject.GetComponent<engine::Camera>();
    engine::ui::Canvas& canvas = kit::CreateCanvas("Canvas", camera);
    engine::Transform& root = canvas.transform();
    kit::CreateBackground(root, kit::Sky);

    engine::GameObject& handlerObject = engine::GameObject::Create("SelectionScreenHandler");
    auto& handler = handlerObject.AddComponent<SelectionScreenHandler>();

    // The sliding panel, the scroll view filling it, and the letter tiles.
    engine::ui::RectTransform& panel =
        kit::CreateRect(root, "MainScrollPanel", {0.5f, 0.5f}, {0, 0}, kit::ReferenceResolution);
    engine::ui::RectTransform& view = kit::CreateStretched(panel.transform(), "ScrollView");
    auto& hit = view.gameObject().AddComponent<engine::ui::Image>();
    hit.SetColor(engine::Color::clear());  // catches swipes between the tiles
    engine::ui::RectTransform& content =
        kit::CreateRect(view.transform(), "Content", {0.5f, 0.5f}, {0, -30}, TileSize);
    auto& snap = view.gameObject().AddComponent<engine::ui::ScrollSnap>();
    snap.SetContent(&content);
    snap.SetPanelWidth(TileStep);
    snap.SetPanelsPerPage(0);  // whole tiles only, as many as fit
    snap.SetLeadingSlots(1);   // the mascot's place beside "A"
    snap.SetEnabled(false);    // the handler enables it once the letters are wired

    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        const std::string small(1, static_cast<char>('a' + i));
        engine::ui::Button& tile =
            kit::CreateButton(content.transform(), letter, kit::Rainbow(i, 26), {0.5f, 0.5f},
                              {0, 0}, TileSize, "", letter + small, 130);
        // The child's progress: a star in the corner, a sparkle over the next letter.
        auto& mark = tile.gameObject().AddComponent<LetterProgressMark>();
        mark.star = &kit::CreateEmoji(tile.transform(), "Star", "⭐", {1, 1}, {-42, -42}, {70, 70});
        mark.brightStar =
            &kit::CreateEmoji(tile.transform(), "BrightStar", "🌟", {1, 1}, {-40, -40}, {96, 96});
        mark.nextMark =
            &kit::CreateEmoji(tile.transform(), "NextMark", "✨", {0.5f, 1}, {0, 50}, {90, 90});
        mark.Show(0, false);
    }

    engine::GameObject& dino = kit::CreateEmoji(view.transform(), "Dino", "🦕", {0.5f, 0.5f},
                                                {-TileStep, -80}, {230, 230});
    auto& mascot = dino.AddComponent<DinoPosition>();
    mascot.content = &content.gameObject();
    mascot.canvas = &canvas;

    engine::ui::Button& back =
        kit::CreateButton(root, "BackButton", engine::Color::FromBytes(255, 140, 150), {0.0f, 1.0f},
                          {80, -80}, {120, 120}, "⬅️");
    back.onClick.AddListener(&handler, [&handler] { handler.OnBackButtonClicked(); });

    handler.buttonParent = &content.gameObject();
    handler.scrollSnap = &snap;
    handler.mainScrollPanel = &panel.gameObject();
}

void RegisterCategoryCatalogue(const std::string& path) {
    const std::string file(SelectionScreenHandler::CategoryJsonFile);
    const std::string identifier = "Assets/Json/" + file;
    if (engine::Assets::Contains(identifier)) return;
    engine::Assets::Register<engine::TextAsset>(identifier, {"Json"}, [path, file] {
        const std::string from =
            path.empty() ? engine::Application::assetsPath() + "/data/" + file : path;
        std::ifstream in(from, std::ios::binary);
        if (!in) {
            engine::Debug::LogError("Cannot read the letter catalogue " + from);
            return std::shared_ptr<engine::TextAsset>();
        }
        std::ostringstream text;
        text << in.rdbuf();
        return std::make_shared<engine::TextAsset>(engine::TextAsset{file, text.str()});
    });
}

}  // namespace content
