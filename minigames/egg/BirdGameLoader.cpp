#include "minigames/egg/BirdGameLoader.h"

#include "minigames/shared/CameraRaycaster.h"

namespace egg {

void BirdGameLoader::Start() {
    _raycaster = minigames::AddCameraRaycaster();
}

void BirdGameLoader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}

}  // namespace egg
