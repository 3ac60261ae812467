/*
 * Turns closed outlines into triangles and convex pieces, and answers area and containment
 * questions by even-odd nesting. Outlines are cleaned, tested for crossings and wound
 * counter-clockwise; holes are wound clockwise and spliced into their enclosing ring by bridges,
 * and the resulting ring is clipped ear by ear. Triangles refer to vertices by index, which lets
 * ConvexPieces recognise shared edges and merge neighbours across them. The functions keep no
 * state between calls.
 */
#include "engine/physics/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/physics/detail/PlaneTurns.h"

namespace engine {
namespace {

using Outline = std::vector<Vector2>;

using detail::Cross;
using detail::LeftTurn;
using detail::Straight;

// Returns the side of line a-b on which c lies, or 0 for nearly collinear points. The tolerance
// grows with both lengths, so it limits the sine of the angle and not a distance: with two legs of
// length 10, cross products up to 0.0001 count as straight. Coinciding points give 0 as well.
int Orientation(Vector2 a, Vector2 b, Vector2 c) {
    float v = Cross(a, b, c);
    float scale = (b - a).Magnitude() * (c - a).Magnitude();
    if (std::fabs(v) <= 1e-6f * scale) return 0;
    return v > 0 ? 1 : -1;
}

// Checks the bounding box alone, so it is valid just for a p already known to be collinear with a
// and b.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsIntersect(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    int o1 = Orientation(p1, p2, q1), o2 = Orientation(p1, p2, q2);
    int o3 = Orientation(q1, q2, p1), o4 = Orientation(q1, q2, p2);
    // Each segment's ends lie on different sides of the other. The four tests below add the
    // collinear cases, so touching or overlapping counts as intersecting too.
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && OnSegment(p1, p2, q1)) return true;
    if (o2 == 0 && OnSegment(p1, p2, q2)) return true;
    if (o3 == 0 && OnSegment(q1, q2, p1)) return true;
    if (o4 == 0 && OnSegment(q1, q2, p2)) return true;
    return false;
}

// Counter-clockwise triangle; the border counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// 1 inside, 0 on the border (within eps), -1 outside.
int Locate(const Outline& o, Vector2 p, float eps = 1e-6f) {
    bool inside = false;
    for (size_t i = 0, n = o.size(), j = n - 1; i < n; j = i++) {
        Vector2 a = o[j], b = o[i];
        Vector2 ab = b - a;
        float len2 = Vector2::Dot(ab, ab);
        // The clamp keeps the nearest point on the edge itself, not on its extension; a
        // zero-length edge is treated as the point a.
        float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        if (Vector2::Distance(a + ab * t, p) <= eps) return 0;
        // Counts the edges crossed by a ray from p towards +x, flipping at each. The mixed
        // comparison counts a vertex at the ray's height once and skips horizontal edges, so ab.y
        // is not zero in the division. For a square from 0 to 2 and p (1, 1), just the edge at x =
        // 2 flips, giving inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y) inside = !inside;
    }
    return inside ? 1 : -1;
}

// True when outline `inner` lies inside `outer` (decided by its first vertex
// that is not on the other's border; outlines do not cross).
bool Inside(const Outline& inner, const Outline& outer) {
    for (Vector2 p : inner) {
        int where = Locate(outer, p);
        if (where != 0) return where > 0;
    }
    // All points lie on the border, so two identical outlines are not inside each other.
    return false;
}

// Indices of the points of `outline` that Clean keeps.
std::vector<int> CleanIndices(const Outline& outline, float weld) {
    // Works on indices into the caller's outline, so that triangles can later refer to the
    // original points. The result may hold fewer than three entries, which callers must test.
    std::vector<int> keep;
    for (size_t i = 0; i < outline.size(); ++i)
        if (keep.empty() ||
            Vector2::Distance(outline[static_cast<size_t>(keep.back())], outline[i]) > weld)
            keep.push_back(static_cast<int>(i));
    // The outline is closed, so points at its end that repeat the first one go too; the first
    // keeps its place.
    while (keep.size() > 1 && Vector2::Distance(outline[static_cast<size_t>(keep.front())],
                                                outline[static_cast<size_t>(keep.back())]) <= weld)
        keep.pop_back();
    bool changed = true;
    // Dropping a corner changes the angles at its neighbours, so passes repeat until one drops
    // nothing.
    while (changed && keep.size() >= 3) {
        changed = false;
        std::vector<int> next;
        size_t n = keep.size();
        for (size_t i = 0; i < n; ++i) {
            // The previous point is the last one kept in this pass, not the last one seen, so a
            // run of straight points is measured from its true start. In (0,0), (1,0), (2,0),
            // (2,2), (0,2) the point (1,0) is dropped and (2,0) stays.
            Vector2 prev =
                outline[static_cast<size_t>(next.empty() ? keep[(i + n - 1) % n] : next.back())];
            Vector2 cur = outline[static_cast<size_t>(keep[i])];
            Vector2 nxt = outline[static_cast<size_t>(keep[(i + 1) % n])];
            if (Straight(prev, cur, nxt)) {
                changed = true;
                continue;
            }
            next.push_back(keep[i]);
        }
        keep.swap(next);
    }
    return keep;
}

bool SelfIntersecting(const Outline& o) {
    size_t n = o.size();
    // In a triangle every pair of edges is adjacent, so there is nothing to compare.
    if (n < 4) return false;
    // Edges sorted by their lowest x: only edges whose x ranges overlap are compared.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    auto lo = [&](size_t i) { return std::min(o[i].x, o[(i + 1) % n].x); };
    auto hi = [&](size_t i) { return std::max(o[i].x, o[(i + 1) % n].x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lo(a) < lo(b); });
    for (size_t k = 0; k < n; ++k) {
        size_t i = order[k];
        // The order is by lowest x, so the first edge starting beyond hi(i) ends the search: those
        // after it start no earlier.
        for (size_t m = k + 1; m < n && lo(order[m]) <= hi(i); ++m) {
            size_t j = order[m];
            size_t a = std::min(i, j), b = std::max(i, j);
            // Neighbours share a point and would be reported as intersecting. Edge 0 and edge n -
            // 1 also meet, at the closing point. Edges further apart that merely touch do count as
            // a crossing.
            if (b == a + 1 || (a == 0 && b == n - 1)) continue;  // neighbours
            if (SegmentsIntersect(o[a], o[(a + 1) % n], o[b], o[(b + 1) % n])) return true;
        }
    }
    return false;
}

// One ring of points to clip: positions and the mesh index each stands for
// (a bridged hole repeats two of them).
struct Ring {
    // The two lists run in parallel: a reversal or splice must treat both alike.
    std::vector<Vector2> pts;
    std::vector<int> ids;
};

// Ear clipping of a counter-clockwise ring that may touch itself at points
// (bridges to holes). Straight and zero-length corners are dropped without
// a triangle; when no ear is left (bad input), a convex corner is clipped
// anyway so that the work always ends.
void EarClip(const Ring& ring, std::vector<int>& tris) {
    const std::vector<Vector2>& p = ring.pts;
    int n = static_cast<int>(p.size());
    if (n < 3) return;
    // The ring is a linked list over fixed indices, so removing a corner is a constant-time relink
    // and the indices into pts and ids stay valid.
    std::vector<int> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        prev[static_cast<size_t>(i)] = (i + n - 1) % n;
        next[static_cast<size_t>(i)] = (i + 1) % n;
    }
    auto P = [&](int i) { return p[static_cast<size_t>(i)]; };
    auto Prev = [&](int i) { return prev[static_cast<size_t>(i)]; };
    auto Next = [&](int i) { return next[static_cast<size_t>(i)]; };
    auto remove = [&](int i) {
        next[static_cast<size_t>(Prev(i))] = Next(i);
        prev[static_cast<size_t>(Next(i))] = Prev(i);
    };
    // Read from the current links, so a corner may turn convex once a neighbour is clipped.
    // Straight corners count as reflex here and are not clipped as ears.
    auto reflex = [&](int i) { return !LeftTurn(P(Prev(i)), P(i), P(Next(i))); };
    auto isEar = [&](int a, int b, int c) {
        Vector2 pa = P(a), pb = P(b), pc = P(c);
        float minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
        float minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
        // Visits the remaining corners outside a, b and c; the box test rejects distant ones
        // before the costlier checks.
        for (int v = Next(c); v != a; v = Next(v)) {
            Vector2 q = P(v);
            if (q.x < minX || q.x > maxX || q.y < minY || q.y > maxY) continue;
            // A bridge repeats points, and a copy lying exactly on a corner of the triangle would
            // otherwise block ears along the bridge.
            if (q == pa || q == pb || q == pc) continue;
            // If anything of the ring reaches into the triangle, a reflex corner does, so convex
            // ones need no test.
            if (reflex(v) && InTriangle(q, pa, pb, pc)) return false;
        }
        return true;
    };
    auto emit = [&](int a, int b, int c) {
        tris.push_back(ring.ids[static_cast<size_t>(a)]);
        tris.push_back(ring.ids[static_cast<size_t>(b)]);
        tris.push_back(ring.ids[static_cast<size_t>(c)]);
    };
    // Corners still linked; it must drop with each remove, since both the loop's end and the miss
    // limit depend on it.
    int count = n;
    // Drops v and then its predecessors while they are repeated points,
    // straight corners or spikes (no area); returns the first corner kept.
    auto filter = [&](int v) {
        while (count > 3) {
            int a = Prev(v), c = Next(v);
            if (!(P(a) == P(v) || P(v) == P(c) || Straight(P(a), P(v), P(c)))) break;
            remove(v);
            --count;
            v = a;
        }
        return v;
    };
    int i = 0, misses = 0;
    // One cleaning walk over the ring. A removed corner keeps its own links, so Next(v) still
    // leads onwards after filter has dropped v, and i ends on a corner that was kept.
    for (int k = 0, v = 0; k < n; ++k, v = Next(v)) i = filter(v);
    // Each clip takes one corner away, so n corners give at most n - 2 triangles. A square starts
    // at i = 3, emits (2, 3, 0), and the three corners left give (2, 0, 1).
    while (count > 3) {
        int a = Prev(i), c = Next(i);
        if (!reflex(i) && isEar(a, i, c)) {
            emit(a, i, c);
            remove(i);
            --count;
            // Clipping changes the angles at both neighbours, so both are filtered before the
            // search goes on from c.
            filter(a);
            i = filter(c);
            misses = 0;
            continue;
        }
        i = c;
        // misses counts the corners tried since the last clip; once it reaches count, every
        // remaining corner has failed.
        if (++misses < count) continue;
        // A whole round without an ear: clip the first convex corner.
        int v = i;
        for (int k = 0; k < count && reflex(v); ++k) v = Next(v);
        if (reflex(v)) return;  // nothing with area is left
        int va = Prev(v), vc = Next(v);
        emit(va, v, vc);
        remove(v);
        --count;
        filter(va);
        i = filter(vc);
        misses = 0;
    }
    int a = Prev(i), c = Next(i);
    // The last three corners may be collinear, in which case they add no triangle.
    if (LeftTurn(P(a), P(i), P(c))) emit(a, i, c);
}

// Joins hole (clockwise) into the ring (counter-clockwise) by a bridge from
// its right-most point to a ring point it sees (the usual method for ear
// clipping with holes). False when no ring edge lies to its right.
bool Bridge(Ring& ring, const Ring& hole) {
    size_t m = 0;
    for (size_t i = 1; i < hole.pts.size(); ++i)
        if (hole.pts[i].x > hole.pts[m].x) m = i;
    Vector2 M = hole.pts[m];
    // Nearest ring edge crossing the ray from M towards +x.
    size_t n = ring.pts.size();
    // Keeps the nearest crossing found so far; edge stays at n until there is one.
    float bestX = 1e30f;
    size_t edge = n;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = ring.pts[i], b = ring.pts[(i + 1) % n];
        if ((a.y > M.y && b.y > M.y) || (a.y < M.y && b.y < M.y)) continue;
        // An edge from (4, 0) to (6, 4) meets a ray at height 1 at x = 4 + 1 * 2 / 4 = 4.5. A
        // level edge has no such quotient, so its left end is taken.
        float x = a.y == b.y ? std::min(a.x, b.x) : a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x < M.x || x >= bestX) continue;
        bestX = x;
        edge = i;
    }
    if (edge == n) return false;
    Vector2 I{bestX, M.y};
    size_t a = edge, b = (edge + 1) % n;
    size_t pick;
    // When the ray hits a ring point exactly, that point is in plain view and needs no further
    // search.
    if (ring.pts[a] == I)
        pick = a;
    else if (ring.pts[b] == I)
        pick = b;
    else {
        pick = ring.pts[a].x > ring.pts[b].x ? a : b;
        // A reflex ring point inside the triangle M, I, P hides P: take the one
        // nearest in angle to the ray instead.
        Vector2 P = ring.pts[pick];
        Vector2 t0 = M, t1 = I, t2 = P;
        // InTriangle expects counter-clockwise corners; with P below the ray, M, I, P runs
        // clockwise and two of them are swapped.
        if (Cross(t0, t1, t2) < 0) std::swap(t1, t2);
        float bestTan = 1e30f, bestDist = 1e30f;
        for (size_t k = 0; k < n; ++k) {
            if (k == pick) continue;
            Vector2 q = ring.pts[k];
            if (q == M || !InTriangle(q, t0, t1, t2)) continue;
            if (LeftTurn(ring.pts[(k + n - 1) % n], q, ring.pts[(k + 1) % n])) continue;
            // The slope stands in for the angle to the ray, and the lower bound on the divisor
            // avoids dividing by zero straight above or below M. Equal slopes go to the nearer
            // point, since the farther one would be hidden behind it.
            float tan = std::fabs(q.y - M.y) / std::max(q.x - M.x, 1e-12f);
            float dist = q.x - M.x;
            if (tan < bestTan || (tan == bestTan && dist < bestDist)) {
                bestTan = tan;
                bestDist = dist;
                pick = k;
            }
        }
    }
    Ring out;
    size_t h = hole.pts.size();
    out.pts.reserve(n + h + 2);
    out.ids.reserve(n + h + 2);
    // The new ring is the old one up to pick, the hole from m all the way round to m again, pick
    // once more, then the rest. A square with a square hole becomes 4 + 4 + 2 = 10 points, which
    // clip into 8 triangles.
    for (size_t k = 0; k <= pick; ++k) {
        out.pts.push_back(ring.pts[k]);
        out.ids.push_back(ring.ids[k]);
    }
    for (size_t k = 0; k <= h; ++k) {
        out.pts.push_back(hole.pts[(m + k) % h]);
        out.ids.push_back(hole.ids[(m + k) % h]);
    }
    out.pts.push_back(ring.pts[pick]);
    out.ids.push_back(ring.ids[pick]);
    for (size_t k = pick + 1; k < n; ++k) {
        out.pts.push_back(ring.pts[k]);
        out.ids.push_back(ring.ids[k]);
    }
    ring = std::move(out);
    return true;
}

using Piece = std::vector<int>;

// Drops the indices whose point lies on the straight line between its neighbours.
Piece DropStraight(const Piece& piece, const std::vector<Vector2>& pts) {
    Piece out = piece;
    bool changed = true;
    while (changed && out.size() > 3) {
        changed = false;
        for (size_t i = 0; i < out.size(); ++i) {
            size_t n = out.size();
            Vector2 a = pts[static_cast<size_t>(out[(i + n - 1) % n])],
                    b = pts[static_cast<size_t>(out[i])],
                    c = pts[static_cast<size_t>(out[(i + 1) % n])];
            if (Straight(a, b, c)) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                // The scan starts again after each removal, because the neighbours now form
                // different corners.
                break;
            }
        }
    }
    return out;
}

bool ConvexPiece(const Piece& piece, const std::vector<Vector2>& pts) {
    size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = pts[static_cast<size_t>(piece[(i + n - 1) % n])],
                b = pts[static_cast<size_t>(piece[i])],
                c = pts[static_cast<size_t>(piece[(i + 1) % n])];
        // Straight corners are accepted: a merged piece may carry vertices along a side that
        // adjoining pieces still use.
        if (!LeftTurn(a, b, c) && !Straight(a, b, c)) return false;
    }
    // Turns alone do not reveal a vertex visited twice, which joins around a bridged hole could
    // produce, so repeated indices are refused.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (piece[i] == piece[j]) return false;
    return true;
}

// Joins pieces a and b across their shared edge u -> v (in a; v -> u in b).
Piece Join(const Piece& a, const Piece& b, int u, int v) {
    size_t na = a.size(), nb = b.size();
    size_t i = static_cast<size_t>(std::find(a.begin(), a.end(), u) - a.begin());
    size_t j = static_cast<size_t>(std::find(b.begin(), b.end(), v) - b.begin());
    // An empty result tells the caller that the pieces do not share this edge in opposite
    // directions.
    if (i == na || j == nb || a[(i + 1) % na] != v || b[(j + 1) % nb] != u) return {};
    // a walked from v round to u, then b's points strictly between u and v.
    Piece out;
    // With a = {0, 1, 2}, b = {0, 2, 3}, u = 2 and v = 0, this copies 0, 1, 2 and the next loop
    // adds 3, giving {0, 1, 2, 3}.
    for (size_t k = 0; k < na; ++k) out.push_back(a[(i + 1 + k) % na]);
    for (size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);
    return out;
}

uint64_t EdgeKey(int u, int v) {
    // The start goes in the upper half and the end in the lower, so u -> v and v -> u get
    // different keys. The cast to 32 bits first keeps a sign from spreading into the upper half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(u)) << 32) | static_cast<uint32_t>(v);
}

}  // namespace

float OutlineMesh::Area() const {
    float a = 0;
    // Written as i + 2 < size because size() - 2 would wrap round for an empty list.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        a += Cross(vertices[static_cast<size_t>(triangles[i])],
                   vertices[static_cast<size_t>(triangles[i + 1])],
                   vertices[static_cast<size_t>(triangles[i + 2])]) /
             2;
    return a;
}

float Triangulation::SignedArea(const std::vector<Vector2>& o) {
    // The terms may be large and cancel each other, so they are summed in double. A unit square
    // gives 1 counter-clockwise and -1 clockwise.
    double a = 0;
    for (size_t i = 0, n = o.size(); i < n; ++i) a += Cross(o[i], o[(i + 1) % n]);
    return static_cast<float>(a / 2);
}

float Triangulation::Area(const std::vector<std::vector<Vector2>>& outlines) {
    float total = 0;
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (outlines[i].size() < 3) continue;
        int depth = 0;
        for (size_t j = 0; j < outlines.size(); ++j)
            if (j != i && outlines[j].size() >= 3 && Inside(outlines[i], outlines[j])) ++depth;
        float a = std::fabs(SignedArea(outlines[i]));
        // Even depth is solid and odd depth is a hole, whatever the winding. A 4 by 4 square with
        // a 2 by 2 hole holding a 1 by 1 island gives 16 - 4 + 1 = 13.
        total += depth % 2 ? -a : a;
    }
    return total;
}

bool Triangulation::Contains(const std::vector<std::vector<Vector2>>& outlines, Vector2 point) {
    bool inside = false;
    for (const Outline& o : outlines) {
        if (o.size() < 3) continue;
        int where = Locate(o, point);
        // The border of any outline counts as contained, a hole's border included. Otherwise each
        // enclosing outline flips the result, so a point within a hole flips twice and is outside.
        if (where == 0) return true;
        if (where > 0) inside = !inside;
    }
    return inside;
}

bool Triangulation::Encloses(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner) {
    if (outer.size() < 3 || inner.empty()) return false;
    bool strictly = false;
    for (Vector2 p : inner) {
        int where = Locate(outer, p);
        if (where < 0) return false;
        // Points on the border are tolerated, but at least one must lie strictly inside, so an
        // outline does not enclose itself.
        strictly = strictly || where > 0;
    }
    return strictly;
}

bool Triangulation::Crosses(const std::vector<Vector2>& outline) {
    return SelfIntersecting(outline);
}

bool Triangulation::IsSimple(const std::vector<Vector2>& outline) {
    return outline.size() >= 3 && CleanIndices(outline, 1e-6f).size() >= 3 &&
           !SelfIntersecting(outline);
}

std::vector<Vector2> Triangulation::Clean(const std::vector<Vector2>& outline, float weld) {
    std::vector<Vector2> out;
    for (int i : CleanIndices(outline, weld)) out.push_back(outline[static_cast<size_t>(i)]);
    return out;
}

bool Triangulation::Triangulate(const std::vector<Vector2>& outline, std::vector<int>& triangles,
                                std::string* error) {
    triangles.clear();
    std::vector<int> keep = CleanIndices(outline, 1e-6f);
    Ring ring;
    for (int i : keep) {
        ring.pts.push_back(outline[static_cast<size_t>(i)]);
        // The ids are positions in the caller's outline, so the triangles index the points as
        // given, not the cleaned list.
        ring.ids.push_back(i);
    }
    if (ring.pts.size() < 3) {
        if (error) *error = "fewer than three distinct points";
        return false;
    }
    if (SelfIntersecting(ring.pts)) {
        if (error) *error = "the outline crosses itself";
        return false;
    }
    // EarClip needs a counter-clockwise ring. Reversing points and ids together accepts either
    // winding and leaves the triangles counter-clockwise.
    if (SignedArea(ring.pts) < 0) {
        std::reverse(ring.pts.begin(), ring.pts.end());
        std::reverse(ring.ids.begin(), ring.ids.end());
    }
    EarClip(ring, triangles);
    if (triangles.empty()) {
        if (error) *error = "the outline has no area";
        return false;
    }
    return true;
}

OutlineMesh Triangulation::Triangulate(const std::vector<std::vector<Vector2>>& outlines,
                                       std::string* error) {
    OutlineMesh mesh;
    std::string problems;
    std::vector<Ring> rings;
    for (size_t i = 0; i < outlines.size(); ++i) {
        Ring r;
        for (int k : CleanIndices(outlines[i], 1e-6f)) {
            r.pts.push_back(outlines[i][static_cast<size_t>(k)]);
            // Numbers the points as they will stand in mesh.vertices, to which they are added
            // after the checks: after a first outline of 4 points, the second starts at 4. A
            // refused outline thus uses up no numbers.
            r.ids.push_back(static_cast<int>(mesh.vertices.size()) +
                            static_cast<int>(r.ids.size()));
        }
        const char* why = r.pts.size() < 3          ? "fewer than three distinct points"
                          : SelfIntersecting(r.pts) ? "crosses itself"
                                                    : nullptr;
        if (why) {
            // Empty outlines are skipped without a message; other refused ones are listed while
            // the rest are still meshed.
            if (!outlines[i].empty())
                problems += (problems.empty() ? "" : "; ") + std::string("outline ") +
                            std::to_string(i) + " left out: " + why;
            continue;
        }
        for (Vector2 p : r.pts) mesh.vertices.push_back(p);
        rings.push_back(std::move(r));
    }
    if (error) *error = problems;

    // Even-odd nesting: depth = how many outlines hold this one.
    size_t n = rings.size();
    std::vector<int> depth(n, 0);
    std::vector<float> area(n);
    for (size_t i = 0; i < n; ++i) area[i] = std::fabs(SignedArea(rings[i].pts));
    std::vector<std::vector<bool>> inside(n, std::vector<bool>(n, false));
    // The area test keeps an outline from counting as inside a smaller one, which the one-vertex
    // check in Inside could otherwise report when outlines overlap partly.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && area[j] >= area[i] && Inside(rings[i].pts, rings[j].pts)) {
                inside[i][j] = true;
                ++depth[i];
            }
    std::vector<std::vector<size_t>> holes(n);
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 == 0) continue;
        for (size_t j = 0; j < n; ++j)
            if (inside[i][j] && depth[j] == depth[i] - 1) {
                holes[j].push_back(i);
                break;
            }
    }
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2) continue;
        Ring ring = rings[i];
        if (SignedArea(ring.pts) < 0) {
            std::reverse(ring.pts.begin(), ring.pts.end());
            std::reverse(ring.ids.begin(), ring.ids.end());
        }
        std::vector<Ring> hs;
        for (size_t h : holes[i]) {
            Ring hole = rings[h];
            // Holes run against the outer ring, so that after bridging the solid area lies to the
            // left along the whole joined ring.
            if (SignedArea(hole.pts) > 0) {
                std::reverse(hole.pts.begin(), hole.pts.end());
                std::reverse(hole.ids.begin(), hole.ids.end());
            }
            hs.push_back(std::move(hole));
        }
        // Right-most holes first, so that later bridges see the earlier ones.
        auto maxX = [](const Ring& r) {
            float x = -1e30f;
            for (Vector2 p : r.pts) x = std::max(x, p.x);
            return x;
        };
        std::sort(hs.begin(), hs.end(),
                  [&](const Ring& a, const Ring& b) { return maxX(a) > maxX(b); });
        for (const Ring& hole : hs) Bridge(ring, hole);
        // EarClip appends, so all solids share one triangle list over the same vertices.
        EarClip(ring, mesh.triangles);
    }
    return mesh;
}

std::vector<std::vector<Vector2>> Triangulation::ConvexPieces(const OutlineMesh& mesh,
                                                              int maxVertices) {
    maxVertices = std::max(3, maxVertices);
    const std::vector<Vector2>& pts = mesh.vertices;
    std::vector<Piece> pieces;
    std::unordered_map<uint64_t, size_t> owner;  // directed edge -> piece
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Piece tri{mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        // Triangles wound alike run along a shared edge in opposite directions, so the neighbour
        // across u -> v is found under v -> u.
        for (size_t k = 0; k < 3; ++k) owner[EdgeKey(tri[k], tri[(k + 1) % 3])] = pieces.size();
        pieces.push_back(std::move(tri));
    }
    std::vector<bool> alive(pieces.size(), true);
    // Greedy: join across each inner edge while the union stays convex and small.
    for (size_t t = 0; t < pieces.size(); ++t) {
        for (size_t k = 0; k < 3; ++k) {
            // Walks the edges of the original triangles; owner tells which merged piece holds each
            // one now.
            int u = mesh.triangles[t * 3 + k], v = mesh.triangles[t * 3 + (k + 1) % 3];
            auto ia = owner.find(EdgeKey(u, v));
            auto ib = owner.find(EdgeKey(v, u));
            // A border edge has no reverse, and an edge already joined across has been erased from
            // the map.
            if (ia == owner.end() || ib == owner.end()) continue;
            size_t a = ia->second, b = ib->second;
            if (a == b || !alive[a] || !alive[b]) continue;
            Piece joined = Join(pieces[a], pieces[b], u, v);
            if (joined.empty() || !ConvexPiece(joined, pts)) continue;
            // The limit applies to the corners left after straight points go, but the piece keeps
            // those points: they may be ends of edges shared with pieces not yet joined.
            if (static_cast<int>(DropStraight(joined, pts).size()) > maxVertices) continue;
            // Hands b's edges to a while b's list is still whole. This includes v -> u, so the
            // shared edge is erased afterwards; erased earlier, it would come back.
            for (size_t e = 0; e < pieces[b].size(); ++e)
                owner[EdgeKey(pieces[b][e], pieces[b][(e + 1) % pieces[b].size()])] = a;
            owner.erase(EdgeKey(u, v));
            owner.erase(EdgeKey(v, u));
            pieces[a] = std::move(joined);
            alive[b] = false;
        }
    }
    std::vector<std::vector<Vector2>> out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!alive[i]) continue;
        std::vector<Vector2> poly;
        // Merging is finished, so straight points are no longer needed for matching edges and are
        // left out of the result.
        for (int v : DropStraight(pieces[i], pts)) poly.push_back(pts[static_cast<size_t>(v)]);
        out.push_back(std::move(poly));
    }
    return out;
}

std::vector<std::vector<Vector2>> Triangulation::ConvexPieces(
    const std::vector<std::vector<Vector2>>& outlines, int maxVertices, std::string* error) {
    return ConvexPieces(Triangulate(outlines, error), maxVertices);
}

}  // namespace engine
