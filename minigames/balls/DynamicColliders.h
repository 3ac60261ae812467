// Four invisible walls just outside the screen's edges, children of the
// camera's object, so that flying balls bounce back into view. Built on the
// component's first frame from the camera's view; removed with the component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace balls {

/// The screen walls, on the main camera's object.
class DynamicColliders final : public engine::ComponentOf<DynamicColliders> {
public:
    /// Wall thickness, world units.
    float colDepth = 4.0f;
    /// Depth of the walls.
    float zPosition = 0.0f;
    /// Half the visible width and half the visible height, world units.
    engine::Vector2 screenSize;
    engine::Ref<engine::GameObject> topCollider;
    engine::Ref<engine::GameObject> bottomCollider;
    engine::Ref<engine::GameObject> leftCollider;
    engine::Ref<engine::GameObject> rightCollider;
    /// The camera's position when the walls were built.
    engine::Vector3 cameraPos;

    DynamicColliders() = default;
    /// Copies the settings, not the walls.
    DynamicColliders(const DynamicColliders& o)
        : ComponentOf(o), colDepth(o.colDepth), zPosition(o.zPosition) {}

    /// Builds the four walls around the camera's view.
    void Start() override;
    /// Removes the walls.
    void OnDestroy() override;
};

}  // namespace balls
