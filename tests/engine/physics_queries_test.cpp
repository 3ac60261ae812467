// Ray casts, point and circle queries with layer masks, and IsTouching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Places a few colliders at known positions and checks what rays, point and circle queries, and
// IsTouching report about them. Box creates a collider on its own object and returns the collider,
// and NameOf turns a result into text so that tables can state the expected name or a miss. Most
// checks run without any physics step, so they show that queries see colliders as soon as they are
// created, moved, disabled or changed into triggers. Layer masks and the trigger setting decide
// which of them a query may return.
class PhysicsQueriesTest : public HarnessTest {
protected:
    Collider2D& Box(const std::string& name, Vector2 at, int layer = 0, Vector2 size = {1, 1}) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
    // A null collider becomes "none", which lets the tables describe a miss in the same column as
    // a hit. No test object may use that name.
    static std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name() : "none"; }
};

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    constexpr int Pieces = 8;
    // Boxes are one unit wide, so their left sides are at 2.5, 5.5 and 8.5. The expected distances
    // are measured to those sides, not to the centres.
    Box("Near", {3, 0}, 0);
    Box("Far", {6, 0}, Pieces);
    Box("Hidden", {9, 0}, 2);  // the Ignore Raycast layer
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        uint32_t mask;
        const char* expected;
        float expectedDistance;
    };
    // The limits 2.4 and 2.6 lie on either side of the near box's face at 2.5. From x = 7 the
    // hidden box is 8.5 - 7 = 1.5 away. A direction of (10, 0) must still give 2.5, so distances
    // are in world units and not in multiples of the vector.
    const Case cases[] = {
        {"default mask",
         {0, 0},
         {1, 0},
         Physics2D::Infinity,
         Physics2D::DefaultRaycastLayers,
         "Near",
         2.5f},
        {"direction need not be unit",
         {0, 0},
         {10, 0},
         Physics2D::Infinity,
         Physics2D::DefaultRaycastLayers,
         "Near",
         2.5f},
        {"only the pieces layer", {0, 0}, {1, 0}, Physics2D::Infinity, 1u << Pieces, "Far", 5.5f},
        {"too short", {0, 0}, {1, 0}, 2.4f, Physics2D::DefaultRaycastLayers, "none", 0},
        {"just long enough", {0, 0}, {1, 0}, 2.6f, Physics2D::DefaultRaycastLayers, "Near", 2.5f},
        {"Ignore Raycast skipped by default",
         {7, 0},
         {1, 0},
         Physics2D::Infinity,
         Physics2D::DefaultRaycastLayers,
         "none",
         0},
        {"Ignore Raycast when asked for",
         {7, 0},
         {1, 0},
         Physics2D::Infinity,
         Physics2D::AllLayers,
         "Hidden",
         1.5f},
        {"pointing away", {0, 0}, {-1, 0}, Physics2D::Infinity, Physics2D::AllLayers, "none", 0},
        {"starting inside",
         {3.2f, 0.1f},
         {1, 0},
         Physics2D::Infinity,
         Physics2D::AllLayers,
         "Near",
         0},
        {"zero length hits what contains the point",
         {6, 0.2f},
         {0, 0},
         0,
         Physics2D::AllLayers,
         "Far",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(NameOf(hit.collider), c.expected);
        EXPECT_EQ(static_cast<bool>(hit), std::string(c.expected) != "none");
        // For a miss the expected distance in the table is only a filler, so it is not compared.
        if (hit) {
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
        }
    }
}

TEST_F(PhysicsQueriesTest, RaycastReportsPointNormalAndBody) {
    Collider2D& wall = Box("Wall", {0, 5}, 0, {4, 2});
    // The body is added after the collider, and the hit must still lead to it.
    wall.gameObject().AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    // The wall spans y from 4 to 6, so a ray going up from (1, 0) meets its underside at (1, 4),
    // and the normal points back down at the ray's origin.
    RaycastHit2D hit = Physics2D::Raycast({1, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1, 1e-4f);
    EXPECT_NEAR(hit.point.y, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), wall.gameObject().GetComponent<Rigidbody2D>());
    EXPECT_EQ(hit.transform(), &wall.transform());
}

TEST_F(PhysicsQueriesTest, RaycastAllListsEachColliderOnceNearestFirst) {
    Box("A", {2, 0});
    Box("B", {4, 0});
    Box("C", {6, 0});
    // Its lower side is at y = 2.5, so the ray along y = 0 passes beneath it.
    Box("Off", {4, 3});
    std::vector<std::string> names;
    for (const RaycastHit2D& h : Physics2D::RaycastAll({0, 0}, {1, 0}))
        names.push_back(NameOf(h.collider));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PhysicsQueriesTest, TriggersAreFoundUnlessQueriesSkipThem) {
    Collider2D& zone = Box("Zone", {0, 0});
    zone.SetIsTrigger(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &zone);
    // A setting of Physics2D as a whole, not of the zone, which is why the test puts it back to
    // true at the end.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}));
    Physics2D::SetQueriesHitTriggers(true);
}

TEST_F(PhysicsQueriesTest, PointAndCircleQueriesRespectShapesAndMasks) {
    Collider2D& box = Box("Box", {0, 0}, 0, {2, 2});
    GameObject& round = GameObject::Create("Round");
    round.SetLayer(3);
    round.transform().SetPosition({5, 0, 0});
    auto& circle = round.AddComponent<CircleCollider2D>();
    circle.SetRadius(1);
    struct Case {
        const char* name;
        Vector2 point;
        uint32_t mask;
        const char* expected;
    };
    // The circle's points are told apart by distance from its centre: (0.6, 0.6) is about 0.85
    // away and inside radius 1, while (0.8, 0.8) is about 1.13 away and outside, though still
    // within the bounding box.
    const Case points[] = {
        {"inside the box", {0.9f, -0.9f}, Physics2D::AllLayers, "Box"},
        {"outside the box", {1.1f, 0}, Physics2D::AllLayers, "none"},
        {"inside the circle", {5.6f, 0.6f}, Physics2D::AllLayers, "Round"},
        {"in the circle's bounding box, outside the circle",
         {5.8f, 0.8f},
         Physics2D::AllLayers,
         "none"},
        {"circle's layer masked out", {5, 0}, ~(1u << 3), "none"},
    };
    for (const Case& c : points) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.point, c.mask)), c.expected);
    }
    // The box ends at x = 1 and the circle begins at x = 4, both 1.5 from the query's centre.
    // Radius 1.6 therefore reaches both, and 1.4 reaches neither.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 1.6f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 1.4f).size(), 0u);
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({2.5f, 0}, 1.6f, 1u << 3)), "Round");
    EXPECT_TRUE(box.OverlapPoint({0.5f, 0.5f}));
    // A disabled collider must drop out of its own point test as well as out of world queries.
    box.SetEnabled(false);
    EXPECT_FALSE(box.OverlapPoint({0.5f, 0.5f}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsQueriesTest, IsTouchingComparesTheShapesWhereTheyAreNow) {
    struct Case {
        const char* name;
        Vector2 bAt;
        bool bDynamic;
        bool bEnabled;
        bool expected;
    };
    // A ends at x = 0.5. At 1.0 B begins exactly there, and a shared side counts as touching; at
    // 1.2 there is a gap of 0.2.
    const Case cases[] = {
        {"overlapping, both static", {0.5f, 0}, false, true, true},
        {"sides touching", {1.0f, 0}, false, true, true},
        {"apart", {1.2f, 0}, false, true, false},
        {"overlapping, one dynamic", {0.5f, 0.5f}, true, true, true},
        {"overlapping, one disabled", {0.5f, 0}, false, false, false},
    };
    Collider2D& a = Box("A", {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D& b = Box("B", c.bAt);
        // No step runs before the checks, so IsTouching has to work from the shapes alone and not
        // from contacts found by the simulation.
        if (c.bDynamic) b.gameObject().AddComponent<Rigidbody2D>().SetGravityScale(0);
        b.SetEnabled(c.bEnabled);
        EXPECT_EQ(Physics2D::IsTouching(a, b), c.expected);
        EXPECT_EQ(b.IsTouching(a), c.expected) << "symmetric";
        // A stays for all cases, while each B is destroyed and a step is run so that it is gone
        // before the next one is made.
        Destroy(b.gameObject());
        Step();
    }
}

TEST_F(PhysicsQueriesTest, IsTouchingFollowsAPieceMovedByCode) {
    Collider2D& slot = Box("Slot", {4, 0});
    Collider2D& piece = Box("Piece", {0, 0});
    EXPECT_FALSE(piece.IsTouching(slot));
    // The piece now spans x from 3.3 to 4.3 and overlaps the slot, which begins at 3.5.
    piece.transform().SetPosition({3.8f, 0.1f, 0});
    EXPECT_TRUE(piece.IsTouching(slot)) << "no physics step needed";
    piece.transform().SetPosition({0, 0, 0});
    EXPECT_FALSE(piece.IsTouching(slot));
}

TEST_F(PhysicsQueriesTest, CollidersOfOneBodyNeverTouchEachOther) {
    GameObject& body = GameObject::Create("Body");
    body.AddComponent<Rigidbody2D>().SetGravityScale(0);
    auto& a = body.AddComponent<BoxCollider2D>();
    auto& b = body.AddComponent<CircleCollider2D>();
    // Both colliders sit on the same object and share its body, and that alone rules out a touch.
    EXPECT_FALSE(Physics2D::IsTouching(a, b));
    EXPECT_EQ(body.GetComponent<Rigidbody2D>()->attachedColliderCount(), 2);
}

}  // namespace
