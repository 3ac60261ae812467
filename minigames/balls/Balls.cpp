#include "minigames/balls/Balls.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace balls {

void Balls::LateUpdate() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    // The z component of a turn by a degrees about z is sin(a / 2).
    const float a = parent->rotationZ() * std::numbers::pi_v<float> / 180.0f;
    const float qz = std::sin(a / 2);
    engine::Vector3 e = transform().eulerAngles();
    e.z = -qz;
    transform().SetEulerAngles(e);
}

}  // namespace balls
