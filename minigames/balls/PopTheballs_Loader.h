// The pop-the-balls template root: picks one of its game templates at
// random and instantiates it as its own child, and, for as long as the game
// lives, gives the main camera a 2D ray caster (taps reach the balls) and
// the screen walls that keep the balls inside the view.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "minigames/balls/DynamicColliders.h"

namespace balls {

/// The loader of the pop-the-balls game.
class PopTheballs_Loader final : public engine::ComponentOf<PopTheballs_Loader> {
public:
    /// Wall thickness given to the walls component, world units.
    static constexpr float WallDepth = 4.0f;

    /// The game templates to pick from (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> allPrefabs;
    /// The main camera (taken on the first frame).
    engine::Ref<engine::Camera> cam;
    /// The walls component added to the camera's object.
    engine::Ref<DynamicColliders> dynamicColliders;

    PopTheballs_Loader() = default;
    /// Copies the templates; a copy adds its own ray caster and walls.
    PopTheballs_Loader(const PopTheballs_Loader& o) : ComponentOf(o), allPrefabs(o.allPrefabs) {}

    /// Instantiates a random template, adds the ray caster and the walls.
    void Start() override;
    /// Removes the ray caster and the walls.
    void OnDestroy() override;

    /// The game instantiated (null before the first frame or with no templates).
    engine::GameObject* current() const { return _current.get(); }

private:
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
    engine::Ref<engine::GameObject> _current;
};

}  // namespace balls
