// A 2D collider made of one or more closed outlines (paths), in local units.
//
// Each path may be concave: it is split into convex pieces of at most eight
// vertices (ear clipping, then neighbouring pieces merged while they stay
// convex), once when the paths change. A path that lies wholly inside
// another is a hole in it, and a path inside that hole is solid again
// (even-odd), so a ring is two paths; paths that overlap only partly each
// stay solid. A path with fewer than three distinct points or one that
// crosses itself is refused with an error line naming the object, and takes
// no part in the collider.
//
// SetPathsFromSprite fills the paths with the outlines traced around a
// sprite's opaque pixels (engine/render/SpriteOutline.h), holes included.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteOutline.h"

namespace engine {

class Sprite;

/// A collider of several closed outlines.
class PolygonCollider2D final : public ComponentOf<PolygonCollider2D, Collider2D> {
public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D&) = default;

    /// Number of paths.
    int pathCount() const { return static_cast<int>(_paths.size()); }
    /// Grows (with empty paths) or shrinks the path list.
    void SetPathCount(int count);
    /// The points of path i, local units (empty when i is out of range).
    std::vector<Vector2> GetPath(int index) const;
    /// Sets path i (the list grows to hold it); either winding is accepted.
    void SetPath(int index, std::vector<Vector2> points);
    /// The points of path 0.
    std::vector<Vector2> points() const { return GetPath(0); }
    /// Replaces all paths by this one.
    void SetPoints(std::vector<Vector2> points);
    /// Replaces all paths at once (one split for all of them).
    void SetPaths(std::vector<std::vector<Vector2>> paths);
    /// Replaces all paths by the outlines of the sprite's opaque pixels, in
    /// the sprite's local units (as a SpriteRenderer on this object shows it).
    /// Returns the number of paths; 0 (and a warning) when no pixel is opaque.
    int SetPathsFromSprite(const Sprite& sprite, const OutlineSettings& settings = {});

    /// The convex pieces of all valid paths, local units, counter-clockwise.
    const std::vector<std::vector<Vector2>>& convexPieces() const { return _pieces; }

    /// Writes the outline's convex pieces, mapped by toSpace.
    void BuildShapes(const Affine2D& toSpace, std::vector<ColliderShape>& out) const override;

private:
    void Rebuild();
    std::vector<std::vector<Vector2>> _paths;
    std::vector<std::vector<Vector2>> _pieces;
};

}  // namespace engine
