// Where the drag bots press and drop: a point well inside a piece's collider
// (its pivot when that lies so, as for most pieces) and a spot on the
// screen where a piece of a given size touches none of a set of colliders
// (for the wrong move of dropping a piece over empty space).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace autoplay {

/// World distance from a press point to the collider's edge that PressPointOf
/// keeps when it can (a few screen pixels).
inline constexpr float PressMargin = 0.08f;

/// A world point well inside the object's first 2D collider (PressMargin
/// from its edges, less on a small collider): its position when that lies
/// so, else the point of a grid over the collider's box nearest the position
/// that does; the first grid point inside at all when none keeps the margin;
/// the position when there is no collider.
engine::Vector3 PressPointOf(const engine::GameObject& piece);

/// The centre of a spot, inside the visible screen, where a box of halfSize
/// (world units) around it overlaps none of the colliders' boxes; nothing
/// when the screen has no such spot.
std::optional<engine::Vector3> FreeSpot(engine::Vector2 halfSize,
                                        const std::vector<const engine::Collider2D*>& avoid);

}  // namespace autoplay
