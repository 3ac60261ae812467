#include "minigames/tracing/ArrowMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void ArrowMovement::Update() {
    using engine::EndOfPath;
    // Only the turn about z: the arrow stays flat in the letter's plane.
    transform().SetLocalEulerAngles({0, 0, path.GetRotationAtDistance(distance, EndOfPath::Loop)});
    distance += speed * engine::Time::deltaTime();
    if (path.length() > 0) distance = std::fmod(distance, path.length());
    const engine::Vector2 p = path.GetPointAtDistance(distance, EndOfPath::Loop);
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}
