/*
 * Draws one game template at random, makes it a child and leaves the play to it.
 */
#include "minigames/robot/ChargeRobotLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "minigames/shared/CameraRaycaster.h"

namespace robot {

void ChargeRobotLoader::Start() {
    // Taken before the empty check, so OnDestroy has a ray caster to give back even without
    // templates.
    _raycaster = minigames::AddCameraRaycaster();
    if (chargeRobotPrefabs.empty()) {
        engine::Debug::LogError("Charge the robot: the loader has no robot templates");
        return;
    }
    const int r = engine::Random::Range(0, static_cast<int>(chargeRobotPrefabs.size()));
    if (const engine::GameObject* t = chargeRobotPrefabs[static_cast<size_t>(r)].get())
        _current = engine::Instantiate(*t, &transform());
}

void ChargeRobotLoader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

}  // namespace robot
