// The egg game's template root: lets pointer events reach the eggs' 2D
// colliders by adding a ray caster to the main camera for as long as the
// game lives, and sets the collision matrix so that birds touch only the
// scroll (never each other, the eggs or the shells), which makes each
// falling bird start exactly one contact, the one the scroll counts. The
// game itself (Manager) is already in the template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace egg {

/// The loader of the egg tapping game.
class BirdGameLoader final : public engine::ComponentOf<BirdGameLoader> {
public:
    /// Physics layer of the birds (set by the template builder; negative: matrix left alone).
    int birdLayer = -1;
    /// Physics layer of the scroll, the only one the birds touch.
    int scrollLayer = -1;

    BirdGameLoader() = default;
    /// A copy adds its own ray caster.
    BirdGameLoader(const BirdGameLoader& o)
        : ComponentOf(o), birdLayer(o.birdLayer), scrollLayer(o.scrollLayer) {}
    /// Adds the ray caster to the main camera's object; birds touch only the scroll.
    void Start() override;
    /// Removes the ray caster; birds' layer touches every layer again.
    void OnDestroy() override;

private:
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
    bool _matrixSet = false;
};

}  // namespace egg
