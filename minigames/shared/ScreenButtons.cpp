/*
 * Finds the back button by name and takes two opposite corners of its rectangle through two
 * conversions: into screen pixels where the canvas has its own camera, then into world units
 * through the main camera. Nothing is cached, so each call reflects the layout and cameras of that
 * moment.
 */
#include "minigames/shared/ScreenButtons.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace minigames {

std::optional<engine::Rect> BackButtonWorldRect() {
    engine::GameObject* button = engine::GameObject::Find(BackButtonName);
    auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    engine::Camera* main = engine::Camera::main();
    if (!rect || !main) return std::nullopt;
    // The canvas rectangle in screen pixels (a camera canvas places it in its
    // camera's world), then through the main camera into the games' world.
    engine::Rect r = rect->worldRect();
    engine::ui::Canvas* canvas = rect->canvas();
    engine::ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // In any other render mode this stays null, and the rectangle is taken to be in screen pixels
    // already.
    engine::Camera* uiCamera =
        root && root->renderMode() == engine::ui::RenderMode::ScreenSpaceCamera
            ? root->worldCamera()
            : nullptr;
    engine::Vector3 a{r.x, r.y, 0}, b{r.x + r.width, r.y + r.height, 0};
    if (uiCamera) {
        a = uiCamera->WorldToScreenPoint(a);
        b = uiCamera->WorldToScreenPoint(b);
    }
    const engine::Vector3 wa = main->ScreenToWorldPoint({a.x, a.y, 0});
    const engine::Vector3 wb = main->ScreenToWorldPoint({b.x, b.y, 0});
    // Ordering the corners keeps the size positive: x values 5 and 2 give x = 2 and width 3.
    return engine::Rect{std::min(wa.x, wb.x), std::min(wa.y, wb.y), std::abs(wb.x - wa.x),
                        std::abs(wb.y - wa.y)};
}

}  // namespace minigames
