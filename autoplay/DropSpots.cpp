/*
 * Picks world points for the drag bots by sampling coarse grids: one over a collider's box to find
 * where a piece can be grabbed, one over the visible screen to find where it can be dropped clear
 * of others. Both searches stop at the first point that passes, so the same layout gives the same
 * answer.
 */
#include "autoplay/DropSpots.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace autoplay {

engine::Vector3 PressPointOf(const engine::GameObject& piece) {
    const engine::Vector3 pivot = piece.transform().position();
    const auto* collider = piece.GetComponent<engine::Collider2D>();
    if (!collider || collider->OverlapPoint(pivot.XY())) return pivot;
    const engine::Bounds box = collider->bounds();
    constexpr int Steps = 12;
    // Steps 1 to 11 leave out the box's edges: a box from 0 to 12 is tried at 1, 2 and so on up to
    // 11, one whole column after another.
    for (int i = 1; i < Steps; ++i)
        for (int j = 1; j < Steps; ++j) {
            const float x = box.min.x + (box.max.x - box.min.x) * i / Steps;
            const float y = box.min.y + (box.max.y - box.min.y) * j / Steps;
            if (collider->OverlapPoint({x, y})) return {x, y, pivot.z};
        }
    return pivot;
}

std::optional<engine::Vector3> FreeSpot(engine::Vector2 halfSize,
                                        const std::vector<const engine::Collider2D*>& avoid) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vector3 low = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 high =
        camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()),
                                    static_cast<float>(engine::Screen::height()), 0});
    // A small gap on every side, so that a box that only grazes a collider
    // is not taken for a free one.
    const engine::Vector2 half{halfSize.x + 0.2f, halfSize.y + 0.2f};
    constexpr int Steps = 16;
    for (int j = 0; j <= Steps; ++j)
        for (int i = 0; i <= Steps; ++i) {
            // Centres stay half a box in from the edges: on a screen from -8 to 8 with half.x at 1
            // they run from -7 to 7 in steps of 0.875.
            const float x = low.x + half.x + (high.x - low.x - 2 * half.x) * i / Steps;
            const float y = low.y + half.y + (high.y - low.y - 2 * half.y) * j / Steps;
            // The huge depth makes the overlap test depend on x and y alone.
            const engine::Bounds box{{x - half.x, y - half.y, -1e6f},
                                     {x + half.x, y + half.y, 1e6f}};
            bool clear = true;
            for (const engine::Collider2D* c : avoid)
                if (c && c->isActiveAndEnabled() && c->bounds().Intersects(box)) {
                    clear = false;
                    break;
                }
            if (clear) return engine::Vector3{x, y, 0};
        }
    return std::nullopt;
}

}  // namespace autoplay
