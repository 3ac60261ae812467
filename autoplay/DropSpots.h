// Where the drag bots press and drop: a point inside a piece's collider
// (its pivot when that lies inside, as for most pieces) and a spot on the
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

/// A world point inside the object's first 2D collider: its position when
/// that lies inside, else the first point of a grid over the collider's
/// box that does; the position when there is no collider.
engine::Vector3 PressPointOf(const engine::GameObject& piece);

/// The centre of a spot, inside the visible screen, where a box of halfSize
/// (world units) around it overlaps none of the colliders' boxes; nothing
/// when the screen has no such spot.
std::optional<engine::Vector3> FreeSpot(engine::Vector2 halfSize,
                                        const std::vector<const engine::Collider2D*>& avoid);

}  // namespace autoplay
