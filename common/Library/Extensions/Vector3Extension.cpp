/*
 * Computes new vectors from vectors passed by value, so a caller's own vector never changes. Apart
 * from the scratch vector that Lerp writes, the functions share no mutable state.
 */
#include "common/Library/Extensions/Vector3Extension.h"

#include <cmath>
#include <stdexcept>

namespace Library::Extensions::Vector3Extension {
namespace {
// The shared scratch vector Lerp fills before returning a copy of it.
engine::Vector3 _tmp;
constexpr float DegreesToRadians = 0.017453292f;
}  // namespace

engine::Vector3 Clone(engine::Vector3 v) {
    return v;
}
engine::Vector3 SetX(engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}
engine::Vector3 SetY(engine::Vector3 v, float y) {
    return {v.x, y, v.z};
}
engine::Vector3 SetZ(engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}
engine::Vector3 SetXYZ(engine::Vector3, float x, float y, float z) {
    return {x, y, z};
}

engine::Vector3 Lerp(engine::Vector3 start, engine::Vector3 end, float alpha,
                     const EasingFunction& easingFunc) {
    // Checked up front, since calling an empty std::function would throw std::bad_function_call
    // instead.
    if (!easingFunc)
        throw std::invalid_argument("Vector3Extension::Lerp: no easing function given");
    // The easing function only sees progress from 0 to 1: an alpha of 1.5 is passed on as 1.
    alpha = engine::Mathf::Clamp01(alpha);
    _tmp = {easingFunc(start.x, end.x, alpha), easingFunc(start.y, end.y, alpha),
            easingFunc(start.z, end.z, alpha)};
    return _tmp;
}

// Shifts to the origin, rotates, then shifts back. Turning (2, 0) about (1, 0) by 90 degrees gives
// dx = 1, dy = 0, so the result is about (1, 1, 0).
engine::Vector3 Rotate2D(engine::Vector3 v, engine::Vector2 origin, float degrees) {
    const float r = degrees * DegreesToRadians;
    const float s = std::sin(r);
    const float c = std::cos(r);
    const float dx = v.x - origin.x;
    const float dy = v.y - origin.y;
    return {dx * c - dy * s + origin.x, dy * c + dx * s + origin.y, 0.0f};
}

}  // namespace Library::Extensions::Vector3Extension
