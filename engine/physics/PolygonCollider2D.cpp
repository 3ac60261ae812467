/*
 * Turns outline paths into the convex pieces a collider is made of. Each accepted change to the
 * paths runs Rebuild(), which cleans them, leaves out unusable ones, groups nested outlines and
 * stores the resulting pieces; BuildShapes() then maps the stored pieces through a transform. The
 * path list itself stays as it was given, so GetPath() still returns a path that Rebuild()
 * rejected.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Triangulation.h"
#include "engine/physics/detail/PhysicsGeometry.h"
#include "engine/render/Sprite.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count acts as 0. Growing adds empty paths, which Rebuild() skips silently, and
    // shrinking drops those at the end.
    _paths.resize(static_cast<size_t>(std::max(0, count)));
    Rebuild();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) return {};
    return _paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) {
        Debug::LogError("PolygonCollider2D on '" + name() + "': path index " +
                        std::to_string(index) + " is negative; nothing set");
        return;
    }
    // Setting index 3 when only one path exists grows the list to four, leaving 1 and 2 as empty
    // slots.
    if (index >= pathCount()) _paths.resize(static_cast<size_t>(index) + 1);
    _paths[static_cast<size_t>(index)] = std::move(points);
    Rebuild();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _paths.clear();
    _paths.push_back(std::move(points));
    Rebuild();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths) {
    _paths = std::move(paths);
    Rebuild();
}

int PolygonCollider2D::SetPathsFromSprite(const Sprite& sprite, const OutlineSettings& settings) {
    std::vector<std::vector<Vector2>> paths = SpriteOutline::Trace(sprite, settings);
    // An empty trace only warns: the empty list is still set below, so the previous shape goes
    // away and 0 is returned.
    if (paths.empty())
        Debug::LogWarning("PolygonCollider2D on '" + name() + "': sprite '" + sprite.name() +
                          "' has no opaque pixels; the collider has no shape");
    SetPaths(std::move(paths));
    return pathCount();
}

void PolygonCollider2D::Rebuild() {
    _pieces.clear();
    // Usable paths, cleaned.
    std::vector<std::vector<Vector2>> valid;
    for (size_t i = 0; i < _paths.size(); ++i) {
        if (_paths[i].empty()) continue;  // an unused slot
        std::vector<Vector2> pts = detail::CleanOutline(_paths[i], 1e-6f);
        // Points are counted after cleaning, and the crossing test runs only on outlines with at
        // least three left.
        const char* error = pts.size() < 3                    ? "fewer than three distinct points"
                            : detail::IsSelfIntersecting(pts) ? "the outline crosses itself"
                                                              : nullptr;
        if (error) {
            Debug::LogError("PolygonCollider2D on '" + name() + "': path " + std::to_string(i) +
                            " ignored: " + error);
            continue;
        }
        valid.push_back(std::move(pts));
    }
    // Each path that no other encloses is split together with the paths
    // inside it (its holes and their islands); partly overlapping paths stay apart.
    size_t n = valid.size();
    // Picking the largest encloser, not the nearest, links every nested path straight to its root.
    // With areas 100, 25 and 4 inside one another, both inner paths point to the 100. Linked to
    // the 25 instead, the smallest would belong to no root and be lost, as only roots gather
    // families.
    std::vector<int> enclosedBy(n, -1);  // the largest path around each one
    std::vector<float> area(n);
    // The sign of the area depends on the winding, so the absolute value lets paths drawn in
    // either direction be compared by size.
    for (size_t i = 0; i < n; ++i) area[i] = std::fabs(Triangulation::SignedArea(valid[i]));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && area[j] > area[i] && Triangulation::Encloses(valid[j], valid[i]) &&
                (enclosedBy[i] < 0 || area[j] > area[static_cast<size_t>(enclosedBy[i])]))
                enclosedBy[i] = static_cast<int>(j);
    for (size_t root = 0; root < n; ++root) {
        if (enclosedBy[root] >= 0) continue;
        std::vector<std::vector<Vector2>> family{valid[root]};
        for (size_t i = 0; i < n; ++i)
            if (enclosedBy[i] == static_cast<int>(root)) family.push_back(valid[i]);
        for (auto& p : Triangulation::ConvexPieces(family, detail::MaxConvexVertices))
            _pieces.push_back(std::move(p));
    }
    OutlineChanged();
}

void PolygonCollider2D::BuildShapes(const Affine2D& m, std::vector<ColliderShape>& out) const {
    // A negative determinant means the transform mirrors, which flips the winding of each piece. A
    // scale of (-1, 1) gives -1, so the points are reversed below to restore their order.
    bool mirrored = m.a * m.d - m.b * m.c < 0;
    Vector2 o = offset();
    for (const auto& piece : _pieces) {
        ColliderShape s;
        s.points.reserve(piece.size());
        // The offset is added before the transform and so scales and turns with it: an offset of 1
        // under a scale of 2 shifts the shape by 2.
        for (Vector2 p : piece) s.points.push_back(m.Apply(p + o));
        if (mirrored) std::reverse(s.points.begin(), s.points.end());
        out.push_back(std::move(s));
    }
}

}  // namespace engine
