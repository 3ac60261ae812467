// Plane polygons as game code meets them: outlines traced from sprites,
// collider paths, stamp and piece meshes. Areas and point tests, ear-clipping
// triangulation (holes allowed) and the split into small convex pieces that
// polygon colliders use.
//
// An outline is a closed list of points (the last joins the first), in
// either winding. A set of outlines reads even-odd: an outline inside an
// odd number of others is a hole in the one around it, so a ring is its
// outer outline and its inner one, and an island inside a hole is solid
// again. Outlines of a set must not cross each other; they may touch at
// single points (as outlines traced from pixels do).
//
// Pure functions on plain vectors; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangles over outlines: every vertex once, three indices per triangle,
/// each triangle counter-clockwise (the index layout of Mesh::SetTriangles).
struct OutlineMesh {
    std::vector<Vector2> vertices;
    std::vector<int> triangles;
    /// Sum of the triangles' areas, square units.
    float Area() const;
};

/// Polygon area, point tests, triangulation and convex decomposition.
class Triangulation {
public:
    /// Largest number of vertices of one convex piece (what the physics library takes).
    static constexpr int MaxConvexVertices = 8;

    /// Signed area of an outline, square units (> 0 when counter-clockwise).
    static float SignedArea(const std::vector<Vector2>& outline);
    /// Area a set of outlines encloses read even-odd (holes taken away), square units.
    static float Area(const std::vector<std::vector<Vector2>>& outlines);
    /// True when the point lies inside the set of outlines (even-odd; the border counts as inside).
    static bool Contains(const std::vector<std::vector<Vector2>>& outlines, Vector2 point);
    /// True when every point of `inner` lies inside `outer` or on its border,
    /// not all of them on the border (a hole or an island within it, when they do not cross).
    static bool Encloses(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner);
    /// True when two edges of the outline cross or touch, other than
    /// neighbours at their common point (O(n log n) for outlines whose edges are short).
    static bool Crosses(const std::vector<Vector2>& outline);
    /// True when no two edges of the outline cross or touch (neighbours share
    /// only their common point) and it has at least three distinct points.
    static bool IsSimple(const std::vector<Vector2>& outline);
    /// The outline without repeated points (closer than weld units) and without
    /// points on the straight line between their neighbours.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& outline, float weld = 1e-6f);

    /// Triangulates one simple outline (either winding) by ear clipping:
    /// three indices into `outline` per counter-clockwise triangle. Returns
    /// false, with the reason in `error` when given, for fewer than three
    /// distinct points or an outline that crosses itself.
    static bool Triangulate(const std::vector<Vector2>& outline, std::vector<int>& triangles,
                            std::string* error = nullptr);
    /// Triangulates a set of outlines with holes (even-odd, see the top). The
    /// mesh holds the points of the usable outlines once each (repeated and
    /// straight points dropped). Outlines with fewer than three distinct points
    /// or that cross themselves are left out; `error`, when given, names them.
    static OutlineMesh Triangulate(const std::vector<std::vector<Vector2>>& outlines,
                                   std::string* error = nullptr);
    /// Joins neighbouring triangles of the mesh into convex counter-clockwise
    /// pieces of at most maxVertices (3 or more) vertices each, covering the same area.
    static std::vector<std::vector<Vector2>> ConvexPieces(const OutlineMesh& mesh,
                                                          int maxVertices = MaxConvexVertices);
    /// ConvexPieces of the triangulated set of outlines.
    static std::vector<std::vector<Vector2>> ConvexPieces(
        const std::vector<std::vector<Vector2>>& outlines, int maxVertices = MaxConvexVertices,
        std::string* error = nullptr);
};

}  // namespace engine
