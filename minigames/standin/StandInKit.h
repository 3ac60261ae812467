// Small helpers the jigsaw and see-saw games share until the mini-games'
// common kit provides them: the star burst, the victory star shower and
// playing a named clip once.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace standin {

/// Instantiates the star template at the world position, unrotated, at the
/// scene root (the star removes itself). Nothing happens without a template.
void SpawnStar(const engine::GameObject* star, engine::Vector3 position);
/// Spawns `count` stars at random points of the visible screen (z = 0):
/// y between the world y of the screen's bottom and top edges, then x
/// between its left and right edges, through the main camera.
void StarShower(const engine::GameObject* star, int count);
/// Plays the clip registered under the name once as a sound effect (the
/// sound registry reports an unknown name).
void PlayClip(const std::string& name);

}  // namespace standin

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace standin {

/// Grows, spins and fades its star over 0.9 s, then destroys the object.
class StarBurst final : public engine::ComponentOf<StarBurst> {
public:
    void Start() override;
};

/// Gives the main camera a 2D ray caster while this component lives.
class CameraRaycast final : public engine::ComponentOf<CameraRaycast> {
public:
    CameraRaycast() = default;
    CameraRaycast(const CameraRaycast& o) : ComponentOf(o) {}
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
};

}  // namespace standin
