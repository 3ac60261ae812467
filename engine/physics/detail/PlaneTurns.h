// Engine internals of plane geometry: cross products and the turn tests the
// triangulation and the collider geometry share. A turn o -> a -> b counts as
// straight (or a spike back) when the sine of its angle is about zero, so that
// float noise on a straight edge does not read as a turn.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine::detail {

inline float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
/// Cross product of o -> a and o -> b (> 0 when b lies left of o -> a).
inline float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return Cross(a - o, b - o);
}

inline bool Straight(Vector2 o, Vector2 a, Vector2 b) {
    float la = (a - o).Magnitude(), lb = (b - a).Magnitude();
    return std::fabs(Cross(a - o, b - a)) <= 1e-5f * la * lb;
}

inline bool LeftTurn(Vector2 o, Vector2 a, Vector2 b) {
    float la = (a - o).Magnitude(), lb = (b - a).Magnitude();
    return Cross(a - o, b - a) > 1e-5f * la * lb;
}

}  // namespace engine::detail
