/*
 * Builds a chain of cubic curves and lets callers move along it by distance instead of by curve
 * parameter. Construction samples the chain into a table of running distance, parameter and point.
 * Distance queries fold the distance by the end rule, look up the parameter in that table and
 * evaluate the curve there. The parameter u counts segments: its whole part is the segment and its
 * fraction the position within it. The closest-point query searches the same table in the other
 * direction, from a point to a distance.
 */
#include "engine/animation/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// More samples bring the chord lengths closer to the true curve length, at the cost of a longer
// table and a slower closest-point scan.
constexpr int SamplesPerSegment = 64;

Vector2 Cubic(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    float s = 1 - t;
    return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

Vector2 CubicDerivative(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    float s = 1 - t;
    return (p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t);
}

// Distance folded into [0, length] by the end rule.
float Fold(float d, float length, EndOfPath end) {
    // Also keeps fmod below from dividing by zero.
    if (!(length > 0)) return 0;
    switch (end) {
        case EndOfPath::Stop:
            return std::clamp(d, 0.0f, length);
        // fmod keeps the sign of d, so negatives are shifted up: with length 10, -3 becomes 7.
        // Exactly 10 becomes 0, the start.
        case EndOfPath::Loop: {
            float m = std::fmod(d, length);
            return m < 0 ? m + length : m;
        }
        // One period is out and back, twice the length. With length 10, 13 becomes 7 on the way
        // back, and -3 becomes 17 and then 3.
        case EndOfPath::Reverse: {
            float m = std::fmod(d, 2 * length);
            if (m < 0) m += 2 * length;
            return m > length ? 2 * length - m : m;
        }
    }
    return std::clamp(d, 0.0f, length);
}

}  // namespace

BezierPath::BezierPath(std::vector<Vector2> controlPoints) : _points(std::move(controlPoints)) {
    // A chain needs 3k + 1 points, so leftover points at the end are dropped: 6 points become 4.
    if (_points.size() > 1) _points.resize(_points.size() - (_points.size() - 1) % 3);
    Measure();
}

BezierPath BezierPath::Through(const std::vector<Vector2>& anchors, bool closed) {
    std::vector<Vector2> a = anchors;
    // A closing anchor that repeats the first would add a zero-length segment, as the loop below
    // already returns to the start.
    if (closed && a.size() > 2 && Vector2::Distance(a.front(), a.back()) <= 1e-5f) a.pop_back();
    size_t n = a.size();
    if (n < 2) return BezierPath(a);
    // Neighbour lookup past the ends: a closed path wraps (-1 of 4 gives 3), an open one repeats
    // its end anchor. Adding n before the second modulo handles negative i.
    auto at = [&](long i) {
        if (closed)
            return a[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                         static_cast<long>(n))];
        return a[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    std::vector<Vector2> pts{a[0]};
    long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        Vector2 p0 = at(i), p1 = at(i + 1);
        // Each handle is a sixth of the vector between the anchor's two neighbours, so the curve
        // passes smoothly through it. For open anchors (0,0), (6,0), (6,6), the first segment gets
        // handles (1,0) and (5,-1).
        pts.push_back(p0 + (p1 - at(i - 1)) / 6.0f);
        pts.push_back(p1 - (at(i + 2) - p0) / 6.0f);
        pts.push_back(p1);
    }
    return BezierPath(std::move(pts));
}

bool BezierPath::isClosed() const {
    return !empty() && Vector2::Distance(_points.front(), _points.back()) <= 1e-5f;
}

// Must run again whenever _points changes, since distance queries read only this table. Two
// segments give 129 entries, counting the start.
void BezierPath::Measure() {
    _samples.clear();
    if (_points.empty()) return;
    _samples.push_back({0, 0, _points[0]});
    float total = 0;
    Vector2 prev = _points[0];
    for (int s = 0; s < segmentCount(); ++s) {
        for (int k = 1; k <= SamplesPerSegment; ++k) {
            float t = static_cast<float>(k) / SamplesPerSegment;
            Vector2 p = Evaluate(s, t);
            total += Vector2::Distance(prev, p);
            prev = p;
            _samples.push_back({total, static_cast<float>(s) + t, p});
        }
    }
}

Vector2 BezierPath::Evaluate(int segment, float t) const {
    if (empty()) return _points.empty() ? Vector2{} : _points[0];
    segment = std::clamp(segment, 0, segmentCount() - 1);
    // Neighbouring segments share an anchor, so segment s starts at point 3s.
    size_t i = static_cast<size_t>(segment) * 3;
    return Cubic(_points[i], _points[i + 1], _points[i + 2], _points[i + 3],
                 std::clamp(t, 0.0f, 1.0f));
}

// Equal steps of t do not cover equal distances on a cubic, hence the table. Between two samples u
// is interpolated: at distance 11 between samples at 10 and 14, f is 0.25.
float BezierPath::ParameterAt(float distance, EndOfPath end) const {
    if (_samples.size() < 2) return 0;
    float d = Fold(distance, length(), end);
    auto it = std::lower_bound(_samples.begin(), _samples.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == _samples.begin()) return 0;
    if (it == _samples.end()) return _samples.back().u;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    float f = span > 0 ? (d - lo.distance) / span : 0;
    return lo.u + (hi.u - lo.u) * f;
}

Vector2 BezierPath::PointAt(float u) const {
    // The very end has u equal to the segment count; the limit maps it to t = 1 on the last
    // segment.
    int s = std::min(static_cast<int>(u), segmentCount() - 1);
    return Evaluate(s, u - static_cast<float>(s));
}

Vector2 BezierPath::DirectionAt(float u) const {
    if (empty()) return {1, 0};
    int s = std::min(static_cast<int>(u), segmentCount() - 1);
    float t = std::clamp(u - static_cast<float>(s), 0.0f, 1.0f);
    size_t i = static_cast<size_t>(s) * 3;
    Vector2 d = CubicDerivative(_points[i], _points[i + 1], _points[i + 2], _points[i + 3], t);
    if (d.Magnitude() <= 1e-6f) {
        // A control point on its anchor: the tangent there is the chord to a point nearby.
        float t2 = t < 0.5f ? t + 1e-3f : t - 1e-3f;
        // Near the end the nearby point lies behind, so the sign is flipped to keep the direction
        // pointing forward.
        d = (Evaluate(s, t2) - Evaluate(s, t)) * (t < 0.5f ? 1.0f : -1.0f);
    }
    float m = d.Magnitude();
    // A path collapsed to a point here yields the x axis, which gives a rotation of 0.
    return m > 0 ? d / m : Vector2{1, 0};
}

Vector2 BezierPath::GetPointAtDistance(float distance, EndOfPath end) const {
    return PointAt(ParameterAt(distance, end));
}

Vector2 BezierPath::GetDirectionAtDistance(float distance, EndOfPath end) const {
    return DirectionAt(ParameterAt(distance, end));
}

float BezierPath::GetRotationAtDistance(float distance, EndOfPath end) const {
    Vector2 d = GetDirectionAtDistance(distance, end);
    return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

Vector2 BezierPath::GetPointAtTime(float fraction, EndOfPath end) const {
    // The fraction is of distance, so 0.5 is halfway along the length, whatever the segment sizes.
    return GetPointAtDistance(fraction * length(), end);
}

float BezierPath::GetClosestDistance(Vector2 p) const {
    if (_samples.size() < 2) return 0;
    // The nearest sampled chord, then the nearest point on it.
    float best = 1e30f, bestDistance = 0;
    Vector2 prev = _samples[0].point;
    for (size_t i = 1; i < _samples.size(); ++i) {
        Vector2 cur = _samples[i].point;
        Vector2 chord = cur - prev;
        float len2 = Vector2::Dot(chord, chord);
        // Projects p onto the chord and clamps to its ends. For a chord from (0,0) to (4,0) and p
        // = (1,3), f is 4 / 16 = 0.25 and the gap is 3.
        float f = len2 > 0 ? std::clamp(Vector2::Dot(p - prev, chord) / len2, 0.0f, 1.0f) : 0.0f;
        float gap = Vector2::Distance(p, prev + chord * f);
        // The strict comparison keeps the earliest distance when several places are equally near,
        // such as where the path crosses itself.
        if (gap < best) {
            best = gap;
            bestDistance =
                _samples[i - 1].distance + (_samples[i].distance - _samples[i - 1].distance) * f;
        }
        prev = cur;
    }
    return bestDistance;
}

}  // namespace engine
