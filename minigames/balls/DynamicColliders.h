// Four invisible walls just outside the screen's edges, children of the
// camera's object, so that flying balls bounce back into view, and a fifth
// block over the screen's back button (with a margin, out to the corner):
// a ball under the button cannot be tapped (the button takes the press) and
// a tap aimed at it leaves the game. Built on the component's first frame
// from the camera's view; removed with the component.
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
    /// The block that keeps the balls off the back button (absent when the
    /// scene has no back button).
    engine::Ref<engine::GameObject> buttonCollider;
    /// How far the block reaches beyond the button, world units.
    float buttonMargin = 0.3f;
    /// The camera's position when the walls were built.
    engine::Vector3 cameraPos;

    DynamicColliders() = default;
    /// Copies the settings, not the walls.
    DynamicColliders(const DynamicColliders& o)
        : ComponentOf(o),
          colDepth(o.colDepth),
          zPosition(o.zPosition),
          buttonMargin(o.buttonMargin) {}

    /// Builds the four walls around the camera's view.
    void Start() override;
    /// Removes the walls.
    void OnDestroy() override;
};

}  // namespace balls
