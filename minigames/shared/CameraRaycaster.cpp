/*
 * Attaches a 2D ray caster to the main camera's object and takes it off again, the returned ref
 * being the link between the two calls.
 */
#include "minigames/shared/CameraRaycaster.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace minigames {

engine::Ref<engine::Physics2DRaycaster> AddCameraRaycaster() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError("No main camera: pieces will take no pointer events");
        return {};
    }
    return engine::Ref<engine::Physics2DRaycaster>(
        camera->gameObject().AddComponent<engine::Physics2DRaycaster>());
}

void RemoveCameraRaycaster(engine::Ref<engine::Physics2DRaycaster>& raycaster) {
    // A ref whose component is already gone gives null, so nothing is destroyed twice.
    if (engine::Physics2DRaycaster* r = raycaster.get()) engine::Destroy(r);
    raycaster.Reset();
}

}  // namespace minigames
