// Polygon colliders: concave and long outlines split into convex pieces of
// at most eight vertices, several paths, and bad outlines refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TestHooks.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

using Outline = std::vector<Vector2>;

// Checks how outlines are cut into convex pieces, first by calling the splitter directly and then
// through PolygonCollider2D in a running world. The direct tests compare piece counts, winding and
// total area, where Area halves SignedArea2 because that returns twice the area. The collider
// tests use the pieces through point queries and a falling ball, with scale, mirroring and several
// paths. LShape is shared by both groups, and its missing quarter shows whether a concave corner
// was filled in by mistake.
float Area(const std::vector<Outline>& pieces) {
    float a = 0;
    for (const Outline& p : pieces) a += hooks::SignedArea2(p) / 2;
    return a;
}

// Goes counter-clockwise from (radius, 0) and does not repeat the first point at the end. With 16
// points the corners are 22.5 degrees apart.
Outline Circle(int points, float radius) {
    Outline out;
    for (int i = 0; i < points; ++i) {
        float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    return out;
}

// A 2 x 2 square with the top-right 1 x 1 quarter cut away.
const Outline LShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(PolygonSplitTest, OutlinesSplitIntoSmallConvexPiecesCoveringTheSameArea) {
    // Reading the same corners backwards reverses the winding; the pieces must still come out
    // counter-clockwise.
    Outline clockwiseL(LShape.rbegin(), LShape.rend());
    Outline star;
    for (int i = 0; i < 10; ++i) {
        // Even points are tips at radius 1 and odd ones are notches at 0.4, so every second corner
        // is concave.
        float r = i % 2 ? 0.4f : 1.0f;
        float t = 2 * Mathf::PI * static_cast<float>(i) / 10;
        star.push_back({r * std::cos(t), r * std::sin(t)});
    }
    struct Case {
        const char* name;
        Outline outline;
        float area;
        size_t minPieces, maxPieces;
    };
    // Sixteen points need three pieces: one piece holds eight vertices, and each further one
    // shares an edge and adds at most six, so two reach only 14. The square loses its repeated and
    // its straight point and remains one piece of four corners.
    const Case cases[] = {
        {"L shape", LShape, 3, 2, 2},
        {"L shape, clockwise", clockwiseL, 3, 2, 2},
        {"convex, 16 points", Circle(16, 1), std::fabs(hooks::SignedArea2(Circle(16, 1))) / 2, 3,
         3},
        {"five-pointed star", star, std::fabs(hooks::SignedArea2(star)) / 2, 5, 6},
        {"square with a repeated and a straight point",
         {{0, 0}, {1, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}},
         1,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Outline> pieces;
        std::string error;
        ASSERT_TRUE(hooks::DecomposeOutline(c.outline, pieces, error)) << error;
        EXPECT_GE(pieces.size(), c.minPieces);
        EXPECT_LE(pieces.size(), c.maxPieces);
        EXPECT_NEAR(Area(pieces), c.area, 1e-4f);
        for (const Outline& p : pieces) {
            EXPECT_LE(static_cast<int>(p.size()), hooks::MaxConvexVertices);
            EXPECT_GE(p.size(), 3u);
            EXPECT_TRUE(hooks::IsConvexCcw(p));
        }
    }
}

TEST(PolygonSplitTest, BadOutlinesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        Outline outline;
        const char* reason;
    };
    // Four points on one line are also refused as "fewer than three", because points that form no
    // corner do not count. The bow tie's edges cross at (0.5, 0.5).
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, "fewer than three"},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "fewer than three"},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "crosses itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Outline> pieces;
        std::string error;
        EXPECT_FALSE(hooks::DecomposeOutline(c.outline, pieces, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

class PolygonColliderTest : public HarnessTest {};

TEST_F(PolygonColliderTest, AnLShapedColliderTakesPointsInItsArmsOnly) {
    GameObject& g = GameObject::Create("L");
    g.transform().SetPosition({10, 0, 0});
    g.transform().SetLocalScale({2, 2, 1});
    auto& poly = g.AddComponent<PolygonCollider2D>();
    poly.SetPoints(LShape);
    EXPECT_EQ(poly.convexPieces().size(), 2u);
    EXPECT_EQ(poly.shapeCount(), 2);
    struct Case {
        Vector2 local;  // in the outline's units
        bool inside;
    };
    for (Case c : {Case{{0.5f, 0.5f}, true}, Case{{1.5f, 0.5f}, true}, Case{{0.5f, 1.5f}, true},
                   Case{{1.5f, 1.5f}, false}, Case{{2.5f, 0.5f}, false}}) {
        SCOPED_TRACE(ToString(c.local));
        // Applies the object's scale and position by hand: local (1.5, 1.5) becomes (13, 3), which
        // lies in the cut-away quarter.
        Vector2 world = Vector2{10, 0} + c.local * 2;
        EXPECT_EQ(poly.OverlapPoint(world), c.inside);
        EXPECT_EQ(Physics2D::OverlapPoint(world) == &poly, c.inside);
    }
    // The outline runs from 0 to 2 on both axes, so doubling it and moving it by 10 in x gives 10
    // to 14 and 0 to 4.
    Bounds b = poly.bounds();
    EXPECT_EQ(b.min.XY(), Vector2(10, 0));
    EXPECT_EQ(b.max.XY(), Vector2(14, 4));
}

TEST_F(PolygonColliderTest, ABallRestsInTheNotchOfAConcaveFloor) {
    // A U-shaped floor: the ball dropped over the middle must settle inside
    // the notch, which only a correct split of the concave outline allows.
    GameObject& floor = GameObject::Create("Floor");
    floor.AddComponent<PolygonCollider2D>().SetPoints(
        {{-3, -1}, {3, -1}, {3, 2}, {1, 2}, {1, 0}, {-1, 0}, {-1, 2}, {-3, 2}});
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    ball.AddComponent<Rigidbody2D>();
    RunFor(2.0f);
    // The notch's bottom is at y = 0, so the ball's centre rests at its radius. A filled notch
    // would hold it at 2.5 instead.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 0.05f);
}

TEST_F(PolygonColliderTest, SeveralPathsAddUpAndABadOneIsLeftOutWithAnError) {
    GameObject& g = GameObject::Create("Islands");
    auto& poly = g.AddComponent<PolygonCollider2D>();
    poly.SetPath(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Path 1 is skipped on purpose, so it exists but is empty until it is set below.
    poly.SetPath(2, {{5, 0}, {6, 0}, {6, 1}, {5, 1}});
    EXPECT_EQ(poly.pathCount(), 3) << "the list grows to hold path 2";
    poly.SetPath(1, {{3, 0}, {4, 1}, {4, 0}, {3, 1}});  // a bow tie
    EXPECT_EQ(log().Count(LogLevel::Error, "PolygonCollider2D on 'Islands': path 1 ignored"), 1);
    // One piece for each square; the refused path adds none and does not disturb its neighbours.
    EXPECT_EQ(poly.convexPieces().size(), 2u);
    EXPECT_TRUE(poly.OverlapPoint({0.5f, 0.5f}));
    EXPECT_TRUE(poly.OverlapPoint({5.5f, 0.5f}));
    EXPECT_FALSE(poly.OverlapPoint({3.5f, 0.2f}));
    // Keeps path 0 only. The query below runs without a physics step, so the removal must take
    // effect at once.
    poly.SetPathCount(1);
    EXPECT_FALSE(Physics2D::OverlapPoint({5.5f, 0.5f})) << "dropped paths leave the world";
}

TEST_F(PolygonColliderTest, AMirroredPolygonStillCollides) {
    GameObject& g = GameObject::Create("Mirrored");
    // A negative scale on one axis also reverses the winding of the outline, which the collider
    // has to cope with.
    g.transform().SetLocalScale({-1, 1, 1});
    g.AddComponent<PolygonCollider2D>().SetPoints(LShape);
    // Mirrored back, the three points are (0.5, 1.5) in the upper arm, (1.5, 1.5) in the cut-away
    // quarter and (-0.5, 0.5) outside, where only an unmirrored shape would be hit.
    EXPECT_NE(Physics2D::OverlapPoint({-0.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
}

}  // namespace
