// Draws a polyline as a band of triangles: tracing guides, ropes, outlines.
// The points are in the object's local space (moved, turned and scaled with
// the transform) or in world space; the width is in world units either way
// and runs from startWidth at the first point to endWidth at the last
// (linearly along the length), as does the colour. Corners are joined round,
// bevelled or mitred, and the two ends of an open line are cut flat or
// rounded. A loop joins the last point back to the first. Sorted and masked
// like every world renderer (RendererComponent.h).
//
// Translucent colours show a darker overlap on the inside of sharp corners
// (the two segments' bands both cover it).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class Mesh;

/// How corners between segments are filled.
enum class LineJoin {
    Round,  ///< a circular arc around the corner (default)
    Bevel,  ///< a straight cut across the corner
    Miter,  ///< edges extended to a point; bevelled past 4 x the half width
};

/// How the two ends of an open line finish.
enum class LineCap {
    Flat,   ///< cut square at the end point (default)
    Round,  ///< a half disc around the end point
};

/// A line through points in the world.
class LineRenderer final : public ComponentOf<LineRenderer, RendererComponent> {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& o) = default;

    /// Number of points.
    int positionCount() const { return static_cast<int>(_points.size()); }
    /// Grows or shrinks the point list (new points at the origin).
    void SetPositionCount(int count);
    /// The points (local or world space, see useWorldSpace).
    const std::vector<Vector3>& positions() const { return _points; }
    /// Replaces every point.
    void SetPositions(std::vector<Vector3> points) { _points = std::move(points); }
    /// A point; index outside the list reads the origin.
    Vector3 GetPosition(int index) const;
    /// Moves one point (ignored outside the list).
    void SetPosition(int index, Vector3 point);

    /// True: points are world positions; false (default): local to the transform.
    bool useWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool on) { _worldSpace = on; }
    /// True: the last point joins back to the first (no end caps).
    bool loop() const { return _loop; }
    void SetLoop(bool on) { _loop = on; }

    /// Width at the first and last points, world units (default 0.1 both).
    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    /// One width for the whole line, world units.
    void SetWidth(float width) { SetWidth(width, width); }
    /// Width running from start to end along the length, world units (negative counts as 0).
    void SetWidth(float start, float end);
    /// Colour at the first and last points (default white both).
    Color startColor() const { return _startColor; }
    Color endColor() const { return _endColor; }
    /// One colour for the whole line.
    void SetColor(Color colour) { SetColors(colour, colour); }
    /// Colour running from start to end along the length.
    void SetColors(Color start, Color end);

    /// How corners are filled (default Round).
    LineJoin joinStyle() const { return _join; }
    void SetJoinStyle(LineJoin join) { _join = join; }
    /// How the ends of an open line finish (default Flat).
    LineCap capStyle() const { return _cap; }
    void SetCapStyle(LineCap cap) { _cap = cap; }

    /// Total length through the points (the closing segment of a loop
    /// included), world units.
    float length() const;
    /// Fills the mesh with the line's triangles in world space, colours per
    /// vertex (round parts tessellated for 100 pixels per world unit).
    void BakeMesh(Mesh& mesh) const;

    /// World-space box of the drawn band.
    Bounds bounds() const override;
    void DrawWorld(detail::DrawContext& context) override;
    std::string TypeName() const override { return "LineRenderer"; }

private:
    std::vector<Vector2> WorldPoints() const;
    std::vector<Vector3> _points;
    bool _worldSpace = false;
    bool _loop = false;
    float _startWidth = 0.1f, _endWidth = 0.1f;
    Color _startColor = Color::white(), _endColor = Color::white();
    LineJoin _join = LineJoin::Round;
    LineCap _cap = LineCap::Flat;
};

}  // namespace engine
