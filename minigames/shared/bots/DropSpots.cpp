#include "minigames/shared/bots/DropSpots.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace autoplay {

namespace {

// True when the point and the points around it at `margin` all lie inside the
// collider. A point on an edge (the box centre of a right triangle lies on
// its long side) may test inside here yet miss once it has gone through the
// screen's pixels, or once a tween has left the piece a float step away.
bool WellInside(const engine::Collider2D& collider, engine::Vector2 p, float margin) {
    if (!collider.OverlapPoint(p)) return false;
    constexpr float Diagonal = 0.70710678f;
    const engine::Vector2 around[] = {{1, 0},
                                      {-1, 0},
                                      {0, 1},
                                      {0, -1},
                                      {Diagonal, Diagonal},
                                      {-Diagonal, Diagonal},
                                      {Diagonal, -Diagonal},
                                      {-Diagonal, -Diagonal}};
    for (engine::Vector2 d : around)
        if (!collider.OverlapPoint({p.x + d.x * margin, p.y + d.y * margin})) return false;
    return true;
}

}  // namespace

engine::Vector3 PressPointOf(const engine::GameObject& piece) {
    const engine::Vector3 pivot = piece.transform().position();
    const auto* collider = piece.GetComponent<engine::Collider2D>();
    if (!collider) return pivot;
    const engine::Bounds box = collider->bounds();
    const float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
    // A few screen pixels, less on a very small collider.
    const float margin = std::min(PressMargin, 0.1f * std::min(w, h));
    if (WellInside(*collider, pivot.XY(), margin)) return pivot;
    // The grid point nearest the pivot that lies well inside; failing that,
    // the first one inside at all.
    constexpr int Steps = 12;
    std::optional<engine::Vector3> best, anyInside;
    float bestDistance = 0;
    for (int i = 1; i < Steps; ++i)
        for (int j = 1; j < Steps; ++j) {
            const engine::Vector2 p{box.min.x + w * i / Steps, box.min.y + h * j / Steps};
            if (!collider->OverlapPoint(p)) continue;
            if (!anyInside) anyInside = engine::Vector3{p.x, p.y, pivot.z};
            if (!WellInside(*collider, p, margin)) continue;
            const float dx = p.x - pivot.x, dy = p.y - pivot.y;
            const float distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance) {
                best = engine::Vector3{p.x, p.y, pivot.z};
                bestDistance = distance;
            }
        }
    if (best) return *best;
    if (anyInside) return *anyInside;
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
            const float x = low.x + half.x + (high.x - low.x - 2 * half.x) * i / Steps;
            const float y = low.y + half.y + (high.y - low.y - 2 * half.y) * j / Steps;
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
