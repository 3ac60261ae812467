/*
 * Adjusts a ball's speed in each fixed step while keeping its direction; speeds from minSpeed to
 * cruiseSpeed are left alone, and so are bodies that are not dynamic.
 */
#include "minigames/balls/BallMotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace balls {

void BallMotion::FixedUpdate() {
    auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!body || body->bodyType() != engine::RigidbodyType2D::Dynamic) return;
    engine::Vector2 v = body->velocity();
    const float speed = v.Magnitude();
    // A near-zero velocity has no usable direction, and the scaling below divides by speed.
    if (speed < 1e-4f) {
        // At rest (pinned by a shake that just ended): off in a random direction.
        const float a = engine::Random::Range(0.0f, 6.2831853f);
        body->SetVelocity({std::cos(a) * minSpeed, std::sin(a) * minSpeed});
        return;
    }
    float target = speed;
    // With the default settings and a 0.02 s step, speed 9 becomes 5 + 4 * exp(-0.05), about 8.8.
    if (speed < minSpeed)
        target = minSpeed;
    else if (speed > cruiseSpeed)
        target = cruiseSpeed +
                 (speed - cruiseSpeed) * std::exp(-settleRate * engine::Time::fixedDeltaTime());
    if (target != speed) body->SetVelocity(v * (target / speed));
}

}  // namespace balls
