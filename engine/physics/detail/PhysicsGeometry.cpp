/*
 * Passes outline work on to Triangulation and adds the convex hull and the convex tests.
 * DecomposeOutline cleans the outline, refuses it when too few points remain or it crosses itself,
 * clips it into triangles and joins those into convex pieces. ConvexHull takes loose points
 * instead and returns nothing rather than a degenerate shape, so callers test for empty.
 */
#include "engine/physics/detail/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Triangulation.h"
#include "engine/physics/detail/PlaneTurns.h"

namespace engine::detail {
namespace {

bool ConvexRing(const std::vector<Vector2>& o) {
    size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = o[(i + n - 1) % n], b = o[i], c = o[(i + 1) % n];
        // Straight corners pass too: a square with an extra point on one side still counts as
        // convex.
        if (!LeftTurn(a, b, c) && !Straight(a, b, c)) return false;
    }
    return true;
}

}  // namespace

float SignedArea2(const std::vector<Vector2>& o) {
    return 2 * Triangulation::SignedArea(o);
}

std::vector<Vector2> CleanOutline(const std::vector<Vector2>& outline, float weld) {
    return Triangulation::Clean(outline, weld);
}

bool IsSelfIntersecting(const std::vector<Vector2>& o) {
    return Triangulation::Crosses(o);
}

bool IsConvexCcw(const std::vector<Vector2>& o) {
    return o.size() >= 3 && ConvexRing(o);
}

bool DecomposeOutline(const std::vector<Vector2>& outline,
                      std::vector<std::vector<Vector2>>& pieces, std::string& error) {
    pieces.clear();
    std::vector<Vector2> pts = CleanOutline(outline, 1e-6f);
    if (pts.size() < 3) {
        error = "fewer than three distinct points";
        return false;
    }
    if (IsSelfIntersecting(pts)) {
        error = "the outline crosses itself";
        return false;
    }
    OutlineMesh mesh;
    if (!Triangulation::Triangulate(pts, mesh.triangles, &error)) return false;
    // Moved only now, with its order unchanged, because the triangle indices refer to it.
    mesh.vertices = std::move(pts);
    pieces = Triangulation::ConvexPieces(mesh, MaxConvexVertices);
    if (pieces.empty()) {
        error = "the outline has no area";
        return false;
    }
    return true;
}

std::vector<Vector2> ConvexHull(const std::vector<Vector2>& points, float weld) {
    std::vector<Vector2> pts;
    for (Vector2 p : points) {
        bool near = false;
        for (Vector2 q : pts) near = near || Vector2::Distance(p, q) <= weld;
        if (!near) pts.push_back(p);
    }
    if (pts.size() < 3) return {};
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain runs back from the second-last point, and t keeps it from popping the
    // finished lower chain. For the unit square the lower chain is (0,0), (1,0), (1,1) with k = 3,
    // so t = 4.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3 || SignedArea2(hull) < 1e-6f) return {};
    return hull;
}

bool ConvexContains(const std::vector<Vector2>& piece, Vector2 p) {
    size_t n = piece.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = piece[i], b = piece[(i + 1) % n];
        // The cross product is distance times edge length, so scaling the bound by the length
        // allows the same 1e-6 units outside for short and long edges.
        if (Cross(b - a, p - a) < -1e-6f * (b - a).Magnitude()) return false;
    }
    return true;
}

}  // namespace engine::detail
