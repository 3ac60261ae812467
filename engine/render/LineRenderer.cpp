/*
 * Turns a polyline into coloured triangles: a four-cornered strip for each segment, filler at the
 * corners and half discs at rounded ends. WorldPoints brings the points into world space, StyleOf
 * gathers the settings and BuildBand does the geometry. DrawWorld rebuilds the band on each draw
 * at the current pixel scale, so the setters only have to store values; BakeMesh writes the same
 * geometry into a mesh at a fixed scale. bounds works from points and widths alone, without
 * building the band.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/detail/RenderDraw.h"

namespace engine {

namespace {
constexpr float Pi = 3.14159265358979f;
constexpr float MiterLimit = 4;  // miter length over half width before a bevel is used

// A quarter turn to the left: (1, 0) becomes (0, 1). The side tests below depend on this
// direction.
Vector2 Perp(Vector2 v) {
    return {-v.y, v.x};
}
// Positive when b points to the left of a, negative to the right, and zero when they are parallel.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Triangles of the band, built in world space.
struct Band {
    std::vector<Vector2> positions;
    std::vector<Color> colours;
    std::vector<int> indices;

    int Vertex(Vector2 p, Color c) {
        positions.push_back(p);
        colours.push_back(c);
        return static_cast<int>(positions.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

// Segments of a full circle of the radius (world units) at the pixel scale
// such that the chords stay within a third of a pixel of the arc.
int CircleSegments(float radius, float pixelsPerUnit) {
    const float r = radius * pixelsPerUnit;
    if (r <= 1) return 8;
    // A chord spanning this angle strays r * (1 - cos(step / 2)) from the arc, solved here for
    // 0.33 pixel. With r = 10 the step is about 0.515 radians, giving 13 segments. Beyond a radius
    // of roughly 616 pixels the cap of 96 wins and the error grows.
    const float step = 2 * std::acos(std::max(-1.0f, 1 - 0.33f / r));
    return std::clamp(static_cast<int>(std::ceil(2 * Pi / step)), 8, 96);
}

// A fan around centre from direction a to direction b (unit vectors),
// turning by sweep radians (sign: direction of turn).
void Fan(Band& band, Vector2 centre, float radius, Color c, Vector2 a, float sweep,
         float pixelsPerUnit) {
    const int full = CircleSegments(radius, pixelsPerUnit);
    // Takes the sweep's share of a full circle, rounded up and at least one triangle: a quarter
    // turn at 13 segments needs 3.25, so 4.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * Pi) * full)));
    const int mid = band.Vertex(centre, c);
    const float a0 = std::atan2(a.y, a.x);
    int prev = band.Vertex(centre + a * radius, c);
    for (int i = 1; i <= n; ++i) {
        const float t = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
        const int v = band.Vertex(centre + Vector2{std::cos(t), std::sin(t)} * radius, c);
        band.Triangle(mid, prev, v);
        prev = v;
    }
}

struct LineStyle {
    float startWidth, endWidth;
    Color startColor, endColor;
    LineJoin join;
    LineCap cap;
    bool loop;
};

void BuildBand(const std::vector<Vector2>& input, const LineStyle& s, float pixelsPerUnit,
               Band& band) {
    // Repeated points would give segments without a direction.
    std::vector<Vector2> p;
    p.reserve(input.size());
    for (const Vector2& v : input)
        if (p.empty() || Vector2::Distance(p.back(), v) > 1e-6f) p.push_back(v);
    // A loop given with its first point repeated at the end would have a closing segment of no
    // length.
    if (s.loop && p.size() > 2 && Vector2::Distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
    const size_t n = p.size();
    // With fewer than two distinct points, or no width at either end, nothing is added to the
    // band.
    if (n < 2 || (s.startWidth <= 0 && s.endWidth <= 0)) return;
    // A loop of two points is treated as open, since its closing segment would only cover the
    // first one again.
    const bool closed = s.loop && n > 2;
    const size_t segments = closed ? n : n - 1;

    // Width and colour at each point follow the distance along the line.
    std::vector<float> along(n + 1, 0);
    // The extra entry at index n holds the full length for the end of the closing segment, where
    // point 0 is reached again. A unit square gives 0, 1, 2, 3, 4.
    for (size_t i = 0; i < segments; ++i)
        along[i + 1] = along[i] + Vector2::Distance(p[i], p[(i + 1) % n]);
    const float total = along[segments] > 0 ? along[segments] : 1;
    // Half the width at a point: on that square, widths from 0.2 to 0.4 give 0.15 at index 2.
    auto half = [&](size_t i) {
        return Mathf::Lerp(s.startWidth, s.endWidth, along[i] / total) * 0.5f;
    };
    auto colour = [&](size_t i) { return Color::Lerp(s.startColor, s.endColor, along[i] / total); };

    std::vector<Vector2> dir(segments);
    for (size_t i = 0; i < segments; ++i) dir[i] = (p[(i + 1) % n] - p[i]).Normalized();

    for (size_t i = 0; i < segments; ++i) {
        const size_t j = i + 1;  // index into along/half (n for the closing segment's end)
        const Vector2 a = p[i], b = p[j % n], nrm = Perp(dir[i]);
        const float ha = half(i), hb = half(j);
        const Color ca = colour(i), cb = colour(j);
        // v0 and v3 lie on the left edge, v1 and v2 on the right. Segments share no vertices,
        // which is why a turn leaves a gap to fill.
        const int v0 = band.Vertex(a + nrm * ha, ca), v1 = band.Vertex(a - nrm * ha, ca);
        const int v2 = band.Vertex(b - nrm * hb, cb), v3 = band.Vertex(b + nrm * hb, cb);
        band.Triangle(v0, v1, v2);
        band.Triangle(v0, v2, v3);
    }

    // Corners: fill the gap on the outer side of each turn.
    const size_t firstJoin = closed ? 0 : 1, lastJoin = closed ? n : n - 1;
    for (size_t i = firstJoin; i < lastJoin; ++i) {
        // Adding segments before subtracting keeps the unsigned index from wrapping below zero; at
        // point 0 of a loop it selects the closing segment.
        const Vector2 din = dir[(i + segments - 1) % segments], dout = dir[i % segments];
        const float turn = Cross(din, dout);
        const float cosA = std::clamp(Vector2::Dot(din, dout), -1.0f, 1.0f);
        // A full reversal also has a cross product of zero, but its cosine is negative, so it
        // still gets a join.
        if (std::fabs(turn) < 1e-6f && cosA > 0) continue;  // straight on
        const float side = turn > 0 ? -1.0f : 1.0f;         // outer side: right of a left turn
        const Vector2 o0 = Perp(din) * side, o1 = Perp(dout) * side;
        const Vector2 c = p[i];
        const float h = half(i);
        const Color col = colour(i);
        LineJoin join = s.join;
        Vector2 miter;
        if (join == LineJoin::Miter) {
            const Vector2 m = (o0 + o1).Normalized();
            // Cosine of half the turning angle; the tip lies h / cosHalf from the corner. A right
            // angle gives 0.707 and a tip at 1.41 h. Turns sharper than about 151 degrees fall
            // below 1 / 4 and are bevelled, which also keeps the divisor away from zero.
            const float cosHalf = Vector2::Dot(m, o0);
            if (cosHalf < 1.0f / MiterLimit)
                join = LineJoin::Bevel;
            else
                miter = c + m * (h / cosHalf);
        }
        switch (join) {
            case LineJoin::Round: {
                // acos loses the direction, so the sign comes from turn: left turns sweep
                // counter-clockwise from o0 to o1. An exact reversal has turn 0 and sweeps
                // clockwise round the front of the point.
                const float sweep = std::acos(cosA) * (turn > 0 ? 1.0f : -1.0f);
                Fan(band, c, h, col, o0, sweep, pixelsPerUnit);
                break;
            }
            case LineJoin::Bevel: {
                const int m = band.Vertex(c, col);
                band.Triangle(m, band.Vertex(c + o0 * h, col), band.Vertex(c + o1 * h, col));
                break;
            }
            case LineJoin::Miter: {
                const int m = band.Vertex(c, col), a = band.Vertex(c + o0 * h, col);
                const int t = band.Vertex(miter, col), b = band.Vertex(c + o1 * h, col);
                band.Triangle(m, a, t);
                band.Triangle(m, t, b);
                break;
            }
        }
    }

    if (!closed && s.cap == LineCap::Round) {
        // Half discs turning from the left edge round the back of each end.
        Fan(band, p[0], half(0), colour(0), Perp(dir[0]), Pi, pixelsPerUnit);
        // The end cap starts on the right edge so that the same half turn passes in front of the
        // line: for direction (1, 0) it runs from (0, -1) through (1, 0) to (0, 1).
        Fan(band, p[n - 1], half(n - 1), colour(n - 1), -Perp(dir[segments - 1]), Pi,
            pixelsPerUnit);
    }
}

// Filled by position, so the order must match the fields of LineStyle.
LineStyle StyleOf(const LineRenderer& l) {
    return {l.startWidth(), l.endWidth(), l.startColor(), l.endColor(),
            l.joinStyle(),  l.capStyle(), l.loop()};
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    _points.resize(static_cast<size_t>(std::max(0, count)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return _points[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 point) {
    if (index < 0 || index >= positionCount()) return;
    _points[static_cast<size_t>(index)] = point;
}

void LineRenderer::SetWidth(float start, float end) {
    _startWidth = std::max(0.0f, start);
    _endWidth = std::max(0.0f, end);
}

void LineRenderer::SetColors(Color start, Color end) {
    _startColor = start;
    _endColor = end;
}

std::vector<Vector2> LineRenderer::WorldPoints() const {
    std::vector<Vector2> out;
    out.reserve(_points.size());
    if (_worldSpace) {
        for (const Vector3& v : _points) out.push_back(v.XY());
    } else {
        // Only the points go through the transform. The width is applied afterwards in world
        // units, so scaling the object does not thicken the line.
        const Affine2D m = transform().localToWorld();
        for (const Vector3& v : _points) out.push_back(m.Apply(v.XY()));
    }
    return out;
}

float LineRenderer::length() const {
    const std::vector<Vector2> p = WorldPoints();
    float total = 0;
    for (size_t i = 1; i < p.size(); ++i) total += Vector2::Distance(p[i - 1], p[i]);
    // The closing segment counts only with more than two points, the same size test BuildBand uses
    // to close a loop.
    if (_loop && p.size() > 2) total += Vector2::Distance(p.back(), p.front());
    return total;
}

void LineRenderer::BakeMesh(Mesh& mesh) const {
    Band band;
    BuildBand(WorldPoints(), StyleOf(*this), 100, band);
    std::vector<Vector3> vertices;
    vertices.reserve(band.positions.size());
    for (const Vector2& v : band.positions) vertices.emplace_back(v.x, v.y, 0);
    // Cleared even when the band is empty, so a line without triangles leaves an empty mesh, not
    // the old contents.
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(band.colours));
    mesh.SetTriangles(std::move(band.indices));
}

Bounds LineRenderer::bounds() const {
    const std::vector<Vector2> p = WorldPoints();
    // The box is flat at the transform's z, even for world space points; their own z is ignored.
    const float z = transform().position().z;
    // Without points the box shrinks to the object's position.
    if (p.empty()) {
        const Vector3 pos = transform().position();
        return {pos, pos};
    }
    Vector2 mn = p[0], mx = p[0];
    for (const Vector2& v : p) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
    }
    // A mitred corner reaches at most MiterLimit half widths from its point.
    const float reach =
        std::max(_startWidth, _endWidth) * 0.5f * (_join == LineJoin::Miter ? MiterLimit : 1.0f);
    return {Vector3(mn.x - reach, mn.y - reach, z), Vector3(mx.x + reach, mx.y + reach, z)};
}

void LineRenderer::DrawWorld(detail::DrawContext& ctx) {
    if (_points.size() < 2) return;
    // Skipped only when both ends are transparent; one visible end still gives a visible gradient.
    if (_startColor.a <= 0 && _endColor.a <= 0) return;
    // Kept between draws to reuse its storage. BuildBand only appends, so the three lists have to
    // be emptied first.
    static Band band;
    band.positions.clear();
    band.colours.clear();
    band.indices.clear();
    BuildBand(WorldPoints(), StyleOf(*this), detail::PixelScale(ctx.view.worldToTarget), band);
    // Points that all coincide pass the count test above but produce no triangles; such a line is
    // not marked visible.
    if (band.indices.empty()) return;
    detail::EmitTriangles(*ctx.batcher, ctx.view.worldToTarget, band.positions.data(),
                          static_cast<int>(band.positions.size()), nullptr, band.colours.data(),
                          band.indices.data(), static_cast<int>(band.indices.size()),
                          sharedMaterial().get(), nullptr, Color::white());
    MarkVisible();
}

}  // namespace engine
