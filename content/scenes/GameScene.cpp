// Scene 3: the game screen. The mini-games bring their own pictures; the
// screen adds the back button, the tutorial hand and, for trying single mini-games, the debug
// grid of template buttons (shown only when the run asks for it).
#include <string>

#include "common/HandInstruction.h"
#include "content/common/HandTemplate.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/CameraFit.h"
#include "flow/DebugUI.h"
#include "flow/GameScreenHandler.h"
#include "minigames/shared/WrongMoves.h"

namespace content {

void BuildGameScene() {
    engine::GameObject& cameraObject = CreateMainCamera();
    auto& camera = *cameraObject.GetComponent<engine::Camera>();
    // The games' fields are laid out for 16:9; narrower screens see all of it too.
    cameraObject.AddComponent<CameraFit>();

    engine::GameObject& handlerObject = engine::GameObject::Create("GameScreenHandler");
    auto& handler = handlerObject.AddComponent<GameScreenHandler>();
    // The games' wrong moves count towards the progress of the game in play.
    minigames::WrongMoveMade().Subscribe(&handler, [&handler] { handler.CountWrongMove(); });

    // The tutorial hand every mini-game shows its first move with.
    engine::GameObject& handObject = engine::GameObject::Create("HandInstruction");
    handObject.AddComponent<HandInstruction>().handPrefab =
        engine::Ref<engine::GameObject>(HandTemplate());

    engine::ui::Canvas& canvas = kit::CreateCanvas("Canvas", camera, 10);
    engine::Transform& root = canvas.transform();
    engine::ui::Button& back =
        kit::CreateButton(root, "BackButton", engine::Color::FromBytes(255, 140, 150), {0.0f, 1.0f},
                          {80, -80}, {120, 120}, "⬅️");
    back.onClick.AddListener(&handler, [&handler] { handler.OnBackButtonClicked(); });

    // The debug grid: one button per template name, in two rows of five.
    engine::GameObject& overlay = kit::CreateStretched(root, "DebugUI").gameObject();
    auto& debug = overlay.AddComponent<DebugUI>();
    engine::ui::RectTransform& grid =
        kit::CreateRect(overlay.transform(), "Grid", {0.5f, 0.0f}, {0, 150}, {1220, 260});
    auto& shade = grid.gameObject().AddComponent<engine::ui::Image>();
    shade.SetColor(engine::Color(1, 1, 1, 0.75f));
    debug.grid = &grid.gameObject();
    grid.gameObject().SetActive(false);  // DebugUI shows it when the run asks for it
    const int columns = 5;
    for (size_t i = 0; i < DebugUI::GridGames.size(); ++i) {
        const std::string name(DebugUI::GridGames[i]);
        const float x = -480.0f + 240.0f * static_cast<float>(i % columns);
        const float y = 60.0f - 120.0f * static_cast<float>(i / columns);
        engine::ui::Button& b =
            kit::CreateButton(grid.transform(), name, kit::Rainbow(static_cast<int>(i), 10),
                              {0.5f, 0.5f}, {x, y}, {225, 100}, "", name, 20);
        b.onClick.AddListener(&handler, [&handler, name] { handler.LoadGameByName(name); });
    }
}

}  // namespace content
