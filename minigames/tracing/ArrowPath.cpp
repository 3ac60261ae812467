/*
 * Walks a polyline by distance: the constructor records the distance at which each segment starts,
 * and both getters use SegmentAt to turn a distance into a segment and the remainder inside it.
 */
#include "minigames/tracing/ArrowPath.h"

#include <cmath>

namespace tracing {

ArrowPath::ArrowPath(std::vector<engine::Vector2> points) : _points(std::move(points)) {
    for (size_t i = 1; i < _points.size(); ++i) {
        _starts.push_back(_length);
        _length += engine::Vector2::Distance(_points[i - 1], _points[i]);
    }
}

// Also rewrites the caller's distance to the rest within the segment, or returns -1 for a line
// without length. With segments of 3 and 4, -1 wraps to 6, giving segment 1 and rest 3.
int ArrowPath::SegmentAt(float& distance) const {
    if (_length <= 0) return -1;
    distance = std::fmod(distance, _length);
    if (distance < 0) distance += _length;
    int i = static_cast<int>(_starts.size()) - 1;
    while (i > 0 && _starts[static_cast<size_t>(i)] > distance) --i;
    distance -= _starts[static_cast<size_t>(i)];
    return i;
}

engine::Vector2 ArrowPath::GetPointAtDistance(float distance) const {
    const int i = SegmentAt(distance);
    if (i < 0) return _points.empty() ? engine::Vector2{} : _points.front();
    const engine::Vector2 a = _points[static_cast<size_t>(i)],
                          b = _points[static_cast<size_t>(i) + 1];
    const float length = engine::Vector2::Distance(a, b);
    return length > 0 ? a + (b - a) * (distance / length) : a;
}

float ArrowPath::GetRotationAtDistance(float distance) const {
    const int i = SegmentAt(distance);
    if (i < 0) return 0;
    const engine::Vector2 d = _points[static_cast<size_t>(i) + 1] - _points[static_cast<size_t>(i)];
    return std::atan2(d.y, d.x) * 57.29578f;
}

}  // namespace tracing
