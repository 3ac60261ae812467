// A path of cubic Bézier segments in the plane, walked by distance: the
// point, direction and rotation at any distance along it, as a moving
// object needs (an arrow running along a letter's stroke).
//
// The control points are anchor, control, control, anchor, control,
// control, anchor, ... : 3n + 1 points make n segments, each from one anchor
// to the next, leaving the first along its first control and arriving along
// its second. BezierPath::Through builds the controls for a smooth path
// through given anchors instead.
//
// Distances are world units measured along the curve. The path measures
// itself once when built (a table of arc length against curve parameter, 64
// samples per segment), so the queries are a binary search and one
// evaluation; points lie exactly on the curve and distances are within a
// small fraction of a percent of the true arc length. Paths are values:
// copy them freely.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// What a distance beyond either end of a path means.
enum class EndOfPath {
    Stop,     ///< distances are clamped to the ends
    Loop,     ///< the walk starts again at the beginning (closed paths loop seamlessly)
    Reverse,  ///< the walk turns back at each end (ping-pong)
};

/// A path of cubic Bézier segments, walked by distance.
class BezierPath {
public:
    /// An empty path (length 0; every point is the origin).
    BezierPath() = default;
    /// A path from control points anchor, control, control, anchor, ...
    /// (3n + 1 of them, n >= 1). Extra points that do not complete a segment
    /// are dropped; a single point makes a path of length 0 at that point.
    explicit BezierPath(std::vector<Vector2> controlPoints);
    /// A smooth path through the anchors (at least two), each segment's controls
    /// set so that neighbouring segments share their tangent (Catmull-Rom style,
    /// a third of the way to the neighbours). closed joins the last anchor back
    /// to the first, smoothly.
    static BezierPath Through(const std::vector<Vector2>& anchors, bool closed = false);

    /// The control points (anchor, control, control, anchor, ...).
    const std::vector<Vector2>& controlPoints() const { return _points; }
    /// Number of cubic segments.
    int segmentCount() const { return static_cast<int>(_points.size() / 3); }
    /// True when the path has no segment.
    bool empty() const { return segmentCount() == 0; }
    /// True when the last anchor is the first (within 1e-5 units).
    bool isClosed() const;
    /// Length along the curve, world units.
    float length() const { return _samples.empty() ? 0.0f : _samples.back().distance; }

    /// The point at distance (world units) along the path.
    Vector2 GetPointAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;
    /// The unit direction of the path (its forward tangent) at the distance.
    Vector2 GetDirectionAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;
    /// The angle of the path's forward direction at the distance, degrees
    /// counter-clockwise from +x (-180 to 180): the z rotation that points an
    /// object's +x axis along the path.
    float GetRotationAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;
    /// The point at a fraction (0-1) of the path's length.
    Vector2 GetPointAtTime(float fraction, EndOfPath end = EndOfPath::Stop) const;
    /// The distance along the path of its point nearest to p, world units.
    float GetClosestDistance(Vector2 p) const;

    /// The point of segment `segment` at curve parameter t (0-1), not by distance.
    Vector2 Evaluate(int segment, float t) const;

private:
    struct Sample {
        float distance;  // arc length from the start
        float u;         // segment index + parameter within it
        Vector2 point;   // the curve there
    };
    void Measure();
    float ParameterAt(float distance, EndOfPath end) const;
    Vector2 PointAt(float u) const;
    Vector2 DirectionAt(float u) const;
    std::vector<Vector2> _points;
    std::vector<Sample> _samples;
};

}  // namespace engine
