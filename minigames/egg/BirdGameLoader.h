// The egg game's template root: lets pointer events reach the eggs' 2D
// colliders by adding a ray caster to the main camera for as long as the
// game lives. The game itself (Manager) is already in the template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace egg {

/// The loader of the egg tapping game.
class BirdGameLoader final : public engine::ComponentOf<BirdGameLoader> {
public:
    BirdGameLoader() = default;
    /// A copy adds its own ray caster.
    BirdGameLoader(const BirdGameLoader& o) : ComponentOf(o) {}
    /// Adds the ray caster to the main camera's object.
    void Start() override;
    /// Removes the ray caster.
    void OnDestroy() override;

private:
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
};

}  // namespace egg
