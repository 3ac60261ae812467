#include "minigames/egg/BirdGameLoader.h"

#include "engine/physics/Physics2D.h"
#include "minigames/shared/CameraRaycaster.h"

namespace egg {

void BirdGameLoader::Start() {
    _raycaster = minigames::AddCameraRaycaster();
    if (birdLayer >= 0 && birdLayer < 32 && scrollLayer >= 0 && scrollLayer < 32) {
        // Pair by pair (widening a whole mask at once loses bits in optimised builds).
        for (int layer = 0; layer < 32; ++layer)
            engine::Physics2D::IgnoreLayerCollision(birdLayer, layer, layer != scrollLayer);
        _matrixSet = true;
    }
}

void BirdGameLoader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
    // At shutdown the physics module may be gone already; never add one then.
    if (_matrixSet && engine::Physics2D::current())
        for (int layer = 0; layer < 32; ++layer)
            engine::Physics2D::IgnoreLayerCollision(birdLayer, layer, false);
}

}  // namespace egg
