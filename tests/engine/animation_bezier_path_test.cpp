// Bézier paths walked by distance: points, directions and rotations at known
// distances, the end rules, and smooth paths through anchors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/BezierPath.h"

using namespace engine;

namespace {

// A quarter of the unit circle from (1, 0) to (0, 1), counter-clockwise
// (the usual cubic approximation, within 0.03 % of the radius).
constexpr float K = 0.5522847f;
const std::vector<Vector2> QuarterCircle = {{1, 0}, {1, K}, {K, 1}, {0, 1}};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(BezierPathTest, PointsAndRotationsAtKnownDistances) {
    // Two segments: a straight line along +x to (3, 0), then the quarter circle
    // moved to turn left from there up to (4, 1).
    std::vector<Vector2> pts = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    for (size_t i = 1; i < QuarterCircle.size(); ++i)
        pts.push_back(Vector2{QuarterCircle[i].y, -QuarterCircle[i].x} + Vector2{3, 1});
    BezierPath path(pts);
    ASSERT_EQ(path.segmentCount(), 2);
    const float arc = Mathf::PI / 2;
    EXPECT_NEAR(path.length(), 3 + arc, 2e-3f);

    struct Case {
        float distance;
        Vector2 point;
        float rotation;  // degrees
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, {0, 0}, 0},        {1.5f, {1.5f, 0}, 0},
        {3, {3, 0}, 0},        {3 + arc / 2, {3 + h, 1 - h}, 45},
        {3 + arc, {4, 1}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(path.GetPointAtDistance(c.distance), c.point, 2e-3f);
        EXPECT_NEAR(path.GetRotationAtDistance(c.distance), c.rotation, 0.3f);
        Vector2 dir = path.GetDirectionAtDistance(c.distance);
        EXPECT_NEAR(dir.Magnitude(), 1, 1e-4f);
    }
    ExpectNear(path.GetPointAtTime(1), {4, 1}, 1e-4f);
    EXPECT_NEAR(path.GetClosestDistance({1.2f, 0.5f}), 1.2f, 1e-3f);
    EXPECT_NEAR(path.GetClosestDistance({3 + 2 * h, 1 - 2 * h}), 3 + arc / 2, 0.01f)
        << "outside the arc's middle";
}

TEST(BezierPathTest, DistancesBeyondTheEndsFollowTheEndRule) {
    BezierPath line({{0, 0}, {1, 0}, {3, 0}, {4, 0}});
    ASSERT_NEAR(line.length(), 4, 1e-4f);
    struct Case {
        float distance;
        EndOfPath end;
        float x;
    };
    const Case cases[] = {
        {-1, EndOfPath::Stop, 0},   {5, EndOfPath::Stop, 4},     {5, EndOfPath::Loop, 1},
        {-1, EndOfPath::Loop, 3},   {9, EndOfPath::Loop, 1},     {5, EndOfPath::Reverse, 3},
        {9, EndOfPath::Reverse, 1}, {-1, EndOfPath::Reverse, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " rule " << static_cast<int>(c.end));
        EXPECT_NEAR(line.GetPointAtDistance(c.distance, c.end).x, c.x, 1e-3f);
    }
}

TEST(BezierPathTest, ASmoothPathGoesThroughItsAnchorsWithoutKinks) {
    const std::vector<Vector2> anchors = {{0, 0}, {2, 1}, {4, 0}, {6, 1}};
    BezierPath open = BezierPath::Through(anchors);
    ASSERT_EQ(open.segmentCount(), 3);
    EXPECT_FALSE(open.isClosed());
    for (size_t i = 0; i < anchors.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(open.Evaluate(static_cast<int>(i == 3 ? 2 : i), i == 3 ? 1.0f : 0.0f),
                   anchors[i], 1e-5f);
        float d = open.GetClosestDistance(anchors[i]);
        ExpectNear(open.GetPointAtDistance(d), anchors[i], 1e-3f);
    }
    // Across each inner anchor the direction turns by no more than the sampling step.
    for (float d = 0.05f; d < open.length() - 0.05f; d += 0.05f) {
        float turn = open.GetRotationAtDistance(d + 0.05f) - open.GetRotationAtDistance(d);
        EXPECT_LT(std::fabs(turn), 12) << "at " << d;
    }

    BezierPath closed = BezierPath::Through({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    EXPECT_EQ(closed.segmentCount(), 4);
    EXPECT_TRUE(closed.isClosed());
    float L = closed.length();
    EXPECT_NEAR(closed.GetRotationAtDistance(0), closed.GetRotationAtDistance(L), 0.5f);
    ExpectNear(closed.GetPointAtDistance(L + 0.3f, EndOfPath::Loop),
               closed.GetPointAtDistance(0.3f), 1e-3f);
}

// A smooth path through anchors stays near the broken line through them:
// no swing far out between two anchors, whatever turns the anchors take.
TEST(BezierPathTest, ASmoothPathStaysNearItsAnchors) {
    const std::vector<std::vector<Vector2>> lines = {
        {{0, 0}, {2, 1}, {4, 0}, {6, 1}},           // a gentle zigzag
        {{0, 0}, {1, 3}, {2, 0}, {3, 3}, {4, 0}},   // a sharp one
        {{0, 0}, {4, 0}, {4, 0.5f}, {0, 0.5f}},     // a hairpin
        {{0, 0}, {0.2f, 0}, {5, 0}, {5.2f, 0.2f}},  // uneven spacing
    };
    for (const auto& anchors : lines) {
        SCOPED_TRACE(testing::Message() << anchors.size() << " anchors from (" << anchors[1].x
                                        << ", " << anchors[1].y << ")");
        const BezierPath path = BezierPath::Through(anchors);
        float longest = 0;
        for (size_t i = 0; i + 1 < anchors.size(); ++i)
            longest = std::max(longest, Vector2::Distance(anchors[i], anchors[i + 1]));
        for (float d = 0; d <= path.length(); d += path.length() / 200) {
            const Vector2 p = path.GetPointAtDistance(d);
            float nearest = 1e9f;
            for (size_t i = 0; i + 1 < anchors.size(); ++i) {
                const Vector2 a = anchors[i], ab = anchors[i + 1] - a;
                const float t = std::clamp(
                    ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f,
                    1.0f);
                nearest = std::min(nearest, Vector2::Distance(p, a + ab * t));
            }
            EXPECT_LT(nearest, 0.25f * longest) << "at " << d << ": (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST(BezierPathTest, DegeneratePathsStayUsable) {
    BezierPath empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.length(), 0);
    ExpectNear(empty.GetPointAtDistance(3), {0, 0}, 0);
    BezierPath dot({{2, 3}});
    ExpectNear(dot.GetPointAtDistance(1, EndOfPath::Loop), {2, 3}, 0);
    // Controls on their anchors: the ends still have a direction.
    BezierPath straight({{0, 0}, {0, 0}, {0, 2}, {0, 2}});
    EXPECT_NEAR(straight.GetRotationAtDistance(0), 90, 0.5f);
    EXPECT_NEAR(straight.GetRotationAtDistance(straight.length()), 90, 0.5f);
    // Points that do not complete a segment are dropped.
    EXPECT_EQ(BezierPath({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}).segmentCount(), 1);
}

}  // namespace
