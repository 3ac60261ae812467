#include "minigames/tracing/ArrowMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void ArrowMovement::Update() {
    transform().SetLocalEulerAngles({0, 0, path.GetRotationAtDistance(distance)});
    distance += speed * engine::Time::deltaTime();
    if (path.length() > 0 && distance > path.length()) distance -= path.length();
    const engine::Vector2 p = path.GetPointAtDistance(distance);
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}
