// Keeps a ball's label upright while the ball spins: sits on an object
// inside the ball whose parent turns with the ball.
#pragma once

#include "engine/core/Component.h"

namespace balls {

/// The upright label holder of a ball.
class Balls final : public engine::ComponentOf<Balls> {
public:
    /// Sets this object's world rotation to minus the z component of the
    /// parent's rotation quaternion, read as degrees (so within one degree
    /// of upright).
    void LateUpdate() override;
};

}  // namespace balls
