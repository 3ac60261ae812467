// Keeps a flying ball moving around the screen at a speed a child can
// follow: a ball launched faster than cruiseSpeed slows towards it (so the
// nozzle's shot still flies high), and one that has lost speed in a
// collision is brought back up to minSpeed in its own direction. Contacts
// are loss-free in the ball templates (full bounce, no friction, no drag,
// no gravity), so this only corrects what the launch and the numerics give.
#pragma once

#include "engine/core/Component.h"

namespace balls {

/// The speed keeper on a ball's rigid body object.
class BallMotion final : public engine::ComponentOf<BallMotion> {
public:
    /// Lowest speed kept, world units per second.
    float minSpeed = 3.0f;
    /// Speed a faster ball settles to, world units per second.
    float cruiseSpeed = 5.0f;
    /// How quickly the excess over cruiseSpeed dies away, per second.
    float settleRate = 2.5f;

    /// Corrects the body's speed before each physics step.
    void FixedUpdate() override;
};

}  // namespace balls
