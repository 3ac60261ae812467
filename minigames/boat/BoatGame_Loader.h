// The boat picture game's template root: gives the main camera a 2D ray
// caster for as long as the game lives, so that drags reach the pictures'
// colliders (the game screen's camera has none of its own).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace boat {

/// The loader of the boat picture game.
class BoatGame_Loader final : public engine::ComponentOf<BoatGame_Loader> {
public:
    BoatGame_Loader() = default;
    /// A copy adds its own ray caster.
    BoatGame_Loader(const BoatGame_Loader& o) : ComponentOf(o) {}

    /// Adds the ray caster.
    void Start() override;
    /// Removes the ray caster.
    void OnDestroy() override;

private:
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
};

}  // namespace boat
