/*
 * Keeps the ray caster reference from Start so that OnDestroy removes that same one.
 */
#include "minigames/boat/BoatGame_Loader.h"

#include "minigames/shared/CameraRaycaster.h"

namespace boat {

void BoatGame_Loader::Start() {
    _raycaster = minigames::AddCameraRaycaster();
}

void BoatGame_Loader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

}  // namespace boat
