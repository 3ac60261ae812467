// The charge-the-robot template root: on its first frame it instantiates,
// as its own child, one of its robot game templates drawn at random, and
// gives the main camera a 2D ray caster for as long as the game lives, so
// that drags reach the tiles' colliders (the game screen's camera has none
// of its own).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace robot {

/// The loader of the charge-the-robot game.
class ChargeRobotLoader final : public engine::ComponentOf<ChargeRobotLoader> {
public:
    /// The robot game templates (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> chargeRobotPrefabs;

    ChargeRobotLoader() = default;
    /// Copies the templates; a copy adds its own ray caster.
    ChargeRobotLoader(const ChargeRobotLoader& o)
        : ComponentOf(o), chargeRobotPrefabs(o.chargeRobotPrefabs) {}

    /// Instantiates a random template (an error line when there is none)
    /// and adds the ray caster.
    void Start() override;
    /// Removes the ray caster.
    void OnDestroy() override;
    /// The game instantiated (null before the first frame or with no templates).
    engine::GameObject* current() const { return _current.get(); }

private:
    engine::Ref<engine::GameObject> _current;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
};

}  // namespace robot
