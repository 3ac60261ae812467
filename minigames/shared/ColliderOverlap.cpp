/*
 * Measures shared area by turning each collider's world-space shapes into polygons, clipping each
 * pair and summing the areas that remain. Circles become polygons first, so one clipper serves
 * both kinds. Nothing is kept between calls.
 */
#include "minigames/shared/ColliderOverlap.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace minigames {
namespace {

using Polygon = std::vector<engine::Vector2>;

Polygon AsPolygon(const engine::ColliderShape& s) {
    if (!s.isCircle) return s.points;
    constexpr int Sides = 32;
    Polygon out;
    for (int i = 0; i < Sides; ++i) {
        // The angle grows with i, so the points run counter-clockwise, the winding Clip needs of
        // its second argument.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / Sides;
        out.push_back({s.center.x + s.radius * std::cos(a), s.center.y + s.radius * std::sin(a)});
    }
    return out;
}

float Cross(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The part of `subject` inside the convex counter-clockwise `clip`
// (Sutherland-Hodgman).
Polygon Clip(Polygon subject, const Polygon& clip) {
    // Each pass cuts away what lies to the right of one clip edge, and the next pass works on the
    // remainder.
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const engine::Vector2 a = clip[i], b = clip[(i + 1) % clip.size()];
        Polygon kept;
        for (size_t j = 0; j < subject.size(); ++j) {
            const engine::Vector2 p = subject[j], q = subject[(j + 1) % subject.size()];
            const float sp = Cross(a, b, p), sq = Cross(a, b, q);
            if (sp >= 0) kept.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // Exactly one of sp and sq is negative here, so the divisor is never zero: sp = 3
                // and sq = -1 give t = 0.75, three quarters of the way from p to q.
                const float t = sp / (sp - sq);
                kept.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        subject = std::move(kept);
    }
    return subject;
}

float Area(const Polygon& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const engine::Vector2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area; fabs drops the sign that the winding gives it.
    return std::fabs(twice) / 2;
}

}  // namespace

float OverlapArea(const engine::Collider2D& a, const engine::Collider2D& b) {
    // The convex pieces of each outline do not overlap each other, so the
    // shared area is the sum over every pair of pieces.
    float area = 0;
    const std::vector<engine::ColliderShape> as = a.WorldShapes(), bs = b.WorldShapes();
    for (const engine::ColliderShape& sa : as) {
        const Polygon pa = AsPolygon(sa);
        for (const engine::ColliderShape& sb : bs) area += Area(Clip(pa, AsPolygon(sb)));
    }
    return area;
}

}  // namespace minigames
