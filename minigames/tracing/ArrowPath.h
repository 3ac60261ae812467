// Stand-in for the engine's Bézier path until it is available: a polyline
// walked by distance, with the point and the direction angle at any
// distance, looping at the end.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace tracing {

/// A polyline walked by distance (looping).
class ArrowPath {
public:
    ArrowPath() = default;
    explicit ArrowPath(std::vector<engine::Vector2> points);
    /// Length along the line.
    float length() const { return _length; }
    /// The point at the distance, looping past the end.
    engine::Vector2 GetPointAtDistance(float distance) const;
    /// Degrees counter-clockwise from +x of the direction at the distance, looping.
    float GetRotationAtDistance(float distance) const;

private:
    int SegmentAt(float& distance) const;
    std::vector<engine::Vector2> _points;
    std::vector<float> _starts;
    float _length = 0;
};

}  // namespace tracing
