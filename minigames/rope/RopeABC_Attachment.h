// The end segment of a rope: hangs its letter on the rope by a breakable
// hinge, only while the letter is at its hanging place and only when the
// rope end holds no letter yet.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace rope {

/// On the end segment of each rope.
class RopeABC_Attachment final : public engine::ComponentOf<RopeABC_Attachment> {
public:
    /// The hanging letter.
    engine::Ref<engine::GameObject> letterAttach;
    /// Break force (newtons) and torque (newton-metres) of the letter's hinge.
    float force = 7;
    float torque = 2;
    /// The hinge point on this segment and on the letter (local units).
    engine::Vector2 endAnchor;
    engine::Vector2 letterAnchor;

    void Start() override;
    /// Hangs the letter (see the file comment); run it on any live component.
    engine::Routine AttachObj();

private:
    engine::Routine Delayed();
};

}  // namespace rope
