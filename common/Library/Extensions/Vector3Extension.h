// Helpers on 3-vectors (passed and returned by value): copies with one
// component replaced, an eased interpolation and a rotation in the x-y plane.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace Library::Extensions::Vector3Extension {

/// An easing function: (start value, end value, progress 0-1) -> eased value.
using EasingFunction = std::function<float(float, float, float)>;

/// A copy of v.
engine::Vector3 Clone(engine::Vector3 v);
/// A copy with x replaced.
engine::Vector3 SetX(engine::Vector3 v, float x);
/// A copy with y replaced.
engine::Vector3 SetY(engine::Vector3 v, float y);
/// A copy with z replaced.
engine::Vector3 SetZ(engine::Vector3 v, float z);
/// A copy with all three components replaced.
engine::Vector3 SetXYZ(engine::Vector3 v, float x, float y, float z);
/// Each component eased from start to end at alpha (clamped to [0, 1]).
/// The result goes through one shared scratch vector (main thread only).
/// Throws std::invalid_argument when no easing function is given.
engine::Vector3 Lerp(engine::Vector3 start, engine::Vector3 end, float alpha,
                     const EasingFunction& easingFunc);
/// Rotates (v.x, v.y) about origin by degrees, counter-clockwise for positive
/// angles with y up; the result's z is 0.
engine::Vector3 Rotate2D(engine::Vector3 v, engine::Vector2 origin, float degrees);

}  // namespace Library::Extensions::Vector3Extension
