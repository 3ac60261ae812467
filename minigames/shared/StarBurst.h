// The star burst of a right move: a copy of the game's star template at a
// point, at the scene root. The star template (built by the kit, look/StarTemplate.h) removes
// itself once its animation is over; games never destroy stars.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace minigames {

/// Instantiates starTemplate at position (world units) with no rotation, at
/// the root of the active scene. Returns the star, or null (with one error
/// line) when the game has no star template.
engine::GameObject* SpawnStar(const engine::GameObject* starTemplate, engine::Vector3 position);

/// The same with the position's z replaced by z (the egg, boat and rope
/// games draw their stars at z = -2, in front of the pieces).
engine::GameObject* SpawnStarAtDepth(const engine::GameObject* starTemplate,
                                     engine::Vector3 position, float z);

/// Seconds a star lives before it removes itself.
inline constexpr float StarLifetime = 0.9f;

/// The star's own behaviour: grows, spins and fades over StarLifetime, then
/// destroys its object. The template builder puts it on the star template.
class StarBurst final : public engine::ComponentOf<StarBurst> {
public:
    /// Starts the animation and the self-removal.
    void Start() override;
};

}  // namespace minigames
