/*
 * Places one randomly chosen game template under the loader and equips the main camera for the
 * game. Without templates it logs an error, yet the camera still gets its ray caster and walls.
 */
#include "minigames/balls/PopTheballs_Loader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "minigames/shared/CameraRaycaster.h"

namespace balls {

void PopTheballs_Loader::Start() {
    if (allPrefabs.empty()) {
        engine::Debug::LogError("Pop the balls: the loader has no game templates");
    } else {
        const int r = engine::Random::Range(0, static_cast<int>(allPrefabs.size()));
        if (const engine::GameObject* t = allPrefabs[static_cast<size_t>(r)].get())
            _current = engine::Instantiate(*t, &transform());
    }
    _raycaster = minigames::AddCameraRaycaster();
    cam = engine::Camera::main();
    if (engine::Camera* camera = cam.get()) {
        auto& walls = camera->gameObject().AddComponent<DynamicColliders>();
        walls.colDepth = WallDepth;
        dynamicColliders = walls;
    }
}

// The walls were added to the camera's object rather than the loader's, so they are destroyed
// explicitly here.
void PopTheballs_Loader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
    if (DynamicColliders* walls = dynamicColliders.get()) engine::Destroy(walls);
    dynamicColliders.Reset();
}

}  // namespace balls
