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
