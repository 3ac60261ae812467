// Bodies under gravity, contact and trigger callbacks, and colliders that
// follow transforms moved by code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Counts the contact callbacks its object receives.
class ContactLog final : public ComponentOf<ContactLog> {
public:
    // Each collision enter overwrites the fields set here while the counters add up, so after a
    // run the name, normal, velocity and time describe the latest contact. A test that reads them
    // for a particular hit should check that enters is 1 first.
    void OnCollisionEnter2D(Collision2D& c) override {
        ++enters;
        other = c.gameObject().name();
        // The first contact point is read when there is one; a collision reported without points
        // leaves a zero normal instead of an index past the end.
        normal = c.contactCount() > 0 ? c.contacts()[0].normal : Vector2{};
        relativeVelocity = c.relativeVelocity();
        // On the receiving side, otherCollider() is the receiver's own collider, as the landing
        // test confirms by comparing it with the ball's.
        ownCollider = c.otherCollider();
        enterTime = Time::time();
    }
    void OnCollisionExit2D(Collision2D&) override { ++exits; }
    // Shares the name field with the collision callback, so in a test where both kinds occur the
    // later one wins. The normal, velocity and time are left alone here.
    void OnTriggerEnter2D(Collider2D& o) override {
        ++triggerEnters;
        other = o.gameObject().name();
    }
    void OnTriggerExit2D(Collider2D&) override { ++triggerExits; }
    int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    std::string other;
    Vector2 normal, relativeVelocity;
    Collider2D* ownCollider = nullptr;
    // Stays at -1 until a collision enter arrives; trigger enters do not set it.
    float enterTime = -1;
};

class PhysicsContactsTest : public HarnessTest {
protected:
    // Has no Rigidbody2D, which makes the collider static. The defaults span x from -5 to 5 and y
    // from -1.5 to -0.5, so a ball of radius 0.5 comes to rest with its centre at y = 0. Many
    // expectations below rest on that number.
    GameObject& Ground(Vector3 at = {0, -1, 0}, Vector2 size = {10, 1}) {
        GameObject& g = GameObject::Create("Ground");
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider2D>().SetSize(size);
        g.AddComponent<ContactLog>();
        return g;
    }
    // With the default radius, a ball created at height y over the default ground has exactly y
    // units to fall, since its centre rests at 0.
    GameObject& Ball(Vector3 at, float radius = 0.5f) {
        GameObject& g = GameObject::Create("Ball");
        g.transform().SetPosition(at);
        g.AddComponent<CircleCollider2D>().SetRadius(radius);
        g.AddComponent<Rigidbody2D>();
        g.AddComponent<ContactLog>();
        return g;
    }
};

TEST_F(PhysicsContactsTest, AFallingBodyLandsOnAStaticBoxAndBothHearItOnce) {
    GameObject& ground = Ground();  // top face at y = -0.5
    GameObject& ball = Ball({0, 3, 0});
    // The fall takes about 0.78 s, so the ball spends over two seconds on the ground. One enter
    // and no exit at the end therefore also mean that resting contact is not reported again and
    // that no bounce broke it.
    RunFor(3.0f);
    ContactLog* b = ball.GetComponent<ContactLog>();
    ContactLog* g = ground.GetComponent<ContactLog>();
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(g->enters, 1);
    EXPECT_EQ(b->exits, 0);
    EXPECT_EQ(b->other, "Ground");
    EXPECT_EQ(g->other, "Ball");
    EXPECT_EQ(b->ownCollider, ball.GetComponent<Collider2D>());
    // Fallen about 3 units: hit at about sqrt(2 g h) = 7.7 units/s.
    EXPECT_NEAR(b->enterTime, std::sqrt(2 * 3.0f / 9.81f), 0.05f);
    // The ball lies above the ground, so its own normal is about (0, 1) and the ground gets the
    // same contact with the sign turned, about (0, -1).
    EXPECT_GT(b->normal.y, 0.99f) << "normals point from the other collider to the receiver";
    EXPECT_LT(g->normal.y, -0.99f);
    // Relative velocity is the other side's minus the receiver's: 0 - (-7.7) = 7.7 for the ball
    // and -7.7 for the ground. The bound of 6.5 leaves room for the step in which the hit is
    // found.
    EXPECT_GT(b->relativeVelocity.y, 6.5f) << "the ground rises towards the ball";
    EXPECT_LT(g->relativeVelocity.y, -6.5f);
    // At rest on top, with the transform written back.
    EXPECT_NEAR(ball.transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsContactsTest, ContactEndsWhenTheBodyIsThrownOff) {
    Ground();
    GameObject& ball = Ball({0, 0.2f, 0});
    // Falling 0.2 units takes about 0.2 s, which leaves the ball lying on the ground before it is
    // thrown.
    RunFor(0.5f);
    ContactLog* log = ball.GetComponent<ContactLog>();
    ASSERT_EQ(log->enters, 1);
    // After 0.3 s the ball has risen about 8 * 0.3 - 0.5 * 9.81 * 0.09 = 1.96 units and still
    // moves up at about 5 units/s, so it cannot have landed a second time.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 8});
    RunFor(0.3f);
    EXPECT_EQ(log->exits, 1);
    EXPECT_GT(ball.transform().position().y, 1.0f);
}

TEST_F(PhysicsContactsTest, OneColliderPairReportsOneContactHoweverManyPiecesTouch) {
    // A flat floor made of a concave outline: a wide box lands across the
    // seam of its convex pieces, touching several of them.
    GameObject& floor = GameObject::Create("Floor");
    // The notch from (-1, 0) down to (0, -1) and up to (1, 0) makes the outline concave, while the
    // rest of the top face stays at y = 0.
    floor.AddComponent<PolygonCollider2D>().SetPoints(
        {{-4, -2}, {4, -2}, {4, 0}, {1, 0}, {0, -1}, {-1, 0}, {-4, 0}});
    floor.AddComponent<ContactLog>();
    // Guards the premise: with a single shape the plank could not touch several pieces, and one
    // reported enter would show nothing about merging them.
    ASSERT_GE(floor.GetComponent<Collider2D>()->shapeCount(), 2);
    GameObject& plank = GameObject::Create("Plank");
    plank.transform().SetPosition({0, 1, 0});
    // Spans x from -3 to 3 and so bridges the notch, with about two units of support on either
    // side. Half its height, 0.25, is where its centre must come to rest.
    plank.AddComponent<BoxCollider2D>().SetSize({6, 0.5f});
    plank.AddComponent<Rigidbody2D>();
    plank.AddComponent<ContactLog>();
    RunFor(1.5f);
    EXPECT_NEAR(plank.transform().position().y, 0.25f, 0.03f);
    EXPECT_EQ(plank.GetComponent<ContactLog>()->enters, 1);
    EXPECT_EQ(floor.GetComponent<ContactLog>()->enters, 1);
    EXPECT_EQ(plank.GetComponent<ContactLog>()->exits, 0);
}

TEST_F(PhysicsContactsTest, ChangingAColliderWhileTouchingReportsNoNewContact) {
    GameObject& ground = Ground();
    GameObject& ball = Ball({0, 0.1f, 0});
    RunFor(0.5f);
    ContactLog* log = ball.GetComponent<ContactLog>();
    ASSERT_EQ(log->enters, 1);
    auto* box = ground.GetComponent<BoxCollider2D>();
    box->SetFriction(0.9f);
    // The height is kept, so the top face stays at y = -0.5 and the ball remains supported. If the
    // engine rebuilds the shape for the new size, that must not show up as an exit followed by a
    // second enter.
    box->SetSize({12, 1});
    RunFor(0.5f);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 0);
    box->SetIsTrigger(true);  // now the ball falls through
    RunFor(0.5f);
    // One pair changes kind: the collision ends with an exit and the overlap begins as a trigger
    // enter. After 0.5 s the ball has dropped about 1.2 units and is still inside the box, whose
    // bottom is at -1.5, so no trigger exit is due yet.
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->triggerEnters, 1);
}

TEST_F(PhysicsContactsTest, GravityScaleMassAndBodyTypeDecideWhoFalls) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float gravityScale;
        float expectedDrop;  // after 1 s, world units
    };
    // The expected drop is 0.5 * gravityScale * 9.81 * t * t with t = 1 s: about 4.9 units at full
    // scale and 2.45 at half. The kinematic and static rows keep a scale of 1 to show that gravity
    // does not move those body types.
    const Case cases[] = {
        {"dynamic", RigidbodyType2D::Dynamic, 1, 0.5f * 9.81f},
        {"half gravity", RigidbodyType2D::Dynamic, 0.5f, 0.25f * 9.81f},
        {"floating", RigidbodyType2D::Dynamic, 0, 0},
        {"kinematic", RigidbodyType2D::Kinematic, 1, 0},
        {"static", RigidbodyType2D::Static, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& g = GameObject::Create(c.name);
        g.transform().SetPosition({0, 50, 0});
        g.AddComponent<BoxCollider2D>();
        auto& rb = g.AddComponent<Rigidbody2D>();
        rb.SetBodyType(c.type);
        rb.SetGravityScale(c.gravityScale);
        // The same mass is set in each case, yet the expected drops contain none: mass must not
        // change how fast a body falls.
        rb.SetMass(3);
        RunFor(1.0f);
        // The tolerance covers the difference between motion computed in steps and the exact
        // formula.
        EXPECT_NEAR(50 - g.transform().position().y, c.expectedDrop, 0.15f);
        Destroy(g);
        // Runs a frame after the Destroy, before the next case puts its box at the same (0, 50),
        // where a leftover box would overlap it.
        Step();
    }
}

TEST_F(PhysicsContactsTest, KinematicBodyMovesByItsVelocityAndPushesDynamicOnes) {
    GameObject& pusher = GameObject::Create("Pusher");
    pusher.transform().SetPosition({-3, 0, 0});
    pusher.AddComponent<BoxCollider2D>();
    auto& rb = pusher.AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    // The box's right face starts at x = -2.5 and the ball's left edge at -0.5, so at 2 units/s
    // they meet after 1 s. During the second half of the run the ball is being pushed.
    rb.SetVelocity({2, 0});
    GameObject& ball = Ball({0, 0, 0});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    RunFor(2.0f);
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 0.05f);
    // After 2 s the box's front face is at 1.5, which puts the centre of a ball in front of it
    // near 2 or beyond. Without the push it would still be at 0, since its gravity is off.
    EXPECT_GT(ball.transform().position().x, 1.4f) << "pushed ahead of the kinematic box";
    EXPECT_EQ(ball.GetComponent<ContactLog>()->enters, 1);
}

TEST_F(PhysicsContactsTest, TriggersReportEnterAndExitAndDoNotStopTheBody) {
    GameObject& zone = GameObject::Create("Zone");
    // The zone sits at the origin and covers y from -0.5 to 0.5. The ball, with radius 0.25,
    // starts to overlap when its centre reaches 0.75, after about 0.5 s, and leaves at -0.75,
    // after about 0.75 s. Both events fall well inside the run.
    zone.AddComponent<BoxCollider2D>().SetSize({4, 1});
    zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone.AddComponent<ContactLog>();
    GameObject& ball = Ball({0, 2, 0}, 0.25f);
    RunFor(1.5f);
    ContactLog* z = zone.GetComponent<ContactLog>();
    ContactLog* b = ball.GetComponent<ContactLog>();
    EXPECT_EQ(z->triggerEnters, 1);
    EXPECT_EQ(z->triggerExits, 1);
    EXPECT_EQ(b->triggerEnters, 1);
    EXPECT_EQ(b->triggerExits, 1);
    EXPECT_EQ(z->other, "Ball");
    EXPECT_EQ(b->enters + z->enters, 0) << "a trigger is no collision";
    // A free fall of 1.5 s covers about 11 units and ends near y = -9; a body stopped by the zone
    // would lie at about 0.75.
    EXPECT_LT(ball.transform().position().y, -3.0f) << "fell straight through";
}

TEST_F(PhysicsContactsTest, DisabledComponentsHearNoContacts) {
    Ground();
    GameObject& ball = Ball({0, 1, 0});
    ContactLog* log = ball.GetComponent<ContactLog>();
    // Disables the listener and leaves the collider on. The ball still lands, after about 0.45 s,
    // so the zero below means that the callback was withheld and not that nothing was touched.
    log->SetEnabled(false);
    RunFor(1.0f);
    EXPECT_EQ(log->enters, 0);
}

TEST_F(PhysicsContactsTest, ADisabledColliderTouchesNothing) {
    GameObject& ground = Ground();
    ground.GetComponent<BoxCollider2D>()->SetEnabled(false);
    GameObject& ball = Ball({0, 1, 0});
    RunFor(1.0f);
    EXPECT_EQ(ball.GetComponent<ContactLog>()->enters, 0);
    // Falling freely for 1 s takes the ball from 1 to about -3.9, while a working ground would
    // have held it at 0.
    EXPECT_LT(ball.transform().position().y, -2.0f);
}

TEST_F(PhysicsContactsTest, SwitchingAColliderOffWhileTouchingEndsTheContact) {
    GameObject& ground = Ground();
    GameObject& ball = Ball({0, 0.1f, 0});
    RunFor(0.3f);
    ContactLog* log = ball.GetComponent<ContactLog>();
    ASSERT_EQ(log->enters, 1);
    ground.GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Disabling the collider must produce the exit even though the two shapes did not move apart
    // by themselves.
    RunFor(0.1f);
    EXPECT_EQ(log->exits, 1);
    ground.GetComponent<BoxCollider2D>()->SetEnabled(true);
    // In the 0.1 s without ground the ball sank about 0.05 units into the space of the box.
    // Lifting it back to its starting height makes it land from above again, so the second enter
    // comes from a normal landing.
    ball.transform().SetPosition({0, 0.1f, 0});
    RunFor(0.3f);
    EXPECT_EQ(log->enters, 2) << "on again, it is touched again";
}

TEST_F(PhysicsContactsTest, AStaticColliderFollowsItsTransformWhenCodeMovesIt) {
    GameObject& ground = Ground();
    GameObject& ball = Ball({0, 0.1f, 0});
    RunFor(0.5f);
    // Checked before the ground moves, so that the later drop can be put down to the move and not
    // to a ball that never rested.
    float restingY = ball.transform().position().y;
    ASSERT_NEAR(restingY, 0.0f, 0.03f);
    ground.transform().SetPosition({20, -1, 0});  // pulled away by code
    RunFor(0.5f);
    EXPECT_LT(ball.transform().position().y, -0.5f) << "nothing holds the ball any more";
    // The moved box covers x from 15 to 25. The second query uses x = 4, which lay inside the old
    // range of -5 to 5, so a shape left behind at the old place would be found.
    EXPECT_EQ(Physics2D::OverlapPoint({20, -1}), ground.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({4, -1}), nullptr) << "no longer where it was";
}

TEST_F(PhysicsContactsTest, ScaleAndParentMovesReshapeColliders) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& box = GameObject::Create("Box", &parent.transform());
    box.AddComponent<BoxCollider2D>();  // 1 x 1
    // The unscaled box reaches x = 0.5, so 0.9 lies outside; with the parent's scale of 2 it
    // reaches 1.0 and 0.9 lies inside. No step runs between the change and the query, so queries
    // must take up pending transform changes themselves.
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
    parent.transform().SetLocalScale({2, 1, 1});
    EXPECT_NE(Physics2D::OverlapPoint({0.9f, 0}), nullptr)
        << "twice as wide with the parent's scale";
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_NE(Physics2D::OverlapPoint({5, 0.9f}), nullptr) << "turned a quarter: wide along y";
    // After the quarter turn the box is 2 high and 1 wide around (5, 0). It covers x from 4.5 to
    // 5.5, and 5.9, which the unturned box would have covered, is now outside.
    EXPECT_EQ(Physics2D::OverlapPoint({5.9f, 0}), nullptr);
    Bounds b = box.GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.min.y, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsContactsTest, DraggingADynamicBodyByItsTransformTeleportsIt) {
    GameObject& ball = Ball({0, 0, 0});
    // With gravity off nothing else moves the ball, so the tight tolerances below also catch any
    // drift that the jump might leave behind as velocity.
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    RunFor(0.05f);
    ball.transform().SetPosition({4, 2, 0});
    RunFor(0.05f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->position().x, 4, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 2, 1e-4f);
}

TEST_F(PhysicsContactsTest, CollidersOnChildrenRideTheParentsBody) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<ContactLog>();
    // A plain object without a body sits between the collider and the Rigidbody2D, so the search
    // for the body has to go on past the direct parent.
    GameObject& label = GameObject::Create("Label", &ball.transform());
    GameObject& shape = GameObject::Create("Shape", &label.transform());
    shape.AddComponent<CircleCollider2D>();
    shape.AddComponent<ContactLog>();
    GameObject& ground = Ground();
    RunFor(2.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.0f, 0.03f)
        << "the body carries the child's circle";
    // One body for the ball and one static body for the ground. The label and the shape add none
    // of their own.
    EXPECT_EQ(Physics2D::bodyCount(), 2);
    EXPECT_EQ(shape.GetComponent<Collider2D>()->attachedRigidbody(),
              ball.GetComponent<Rigidbody2D>());
    EXPECT_EQ(shape.GetComponent<ContactLog>()->enters, 1) << "the collider's object hears it";
    EXPECT_EQ(ball.GetComponent<ContactLog>()->enters, 1) << "and so does the body's object";
    // The other side is named after the object that holds the collider, not after the one that
    // holds the body. A handler that looks for the body's object must go through the attached
    // rigidbody.
    EXPECT_EQ(ground.GetComponent<ContactLog>()->other, "Shape");
}

TEST_F(PhysicsContactsTest, ARigidbodyAddedLaterTakesOverTheColliders) {
    GameObject& g = GameObject::Create("Late");
    g.transform().SetPosition({0, 10, 0});
    g.AddComponent<BoxCollider2D>();
    RunFor(0.5f);
    // Compared exactly: a static collider must not have its transform written back, not even with
    // a rounding error.
    EXPECT_EQ(g.transform().position().y, 10) << "a collider alone is static";
    g.AddComponent<Rigidbody2D>();
    RunFor(0.5f);
    EXPECT_LT(g.transform().position().y, 9.0f);
    Destroy(g.GetComponent<Rigidbody2D>());
    Step();
    // Read after the step that follows the Destroy, because the body may still move until it is
    // gone. From here on the height must stay exactly the same.
    float y = g.transform().position().y;
    RunFor(0.5f);
    EXPECT_EQ(g.transform().position().y, y) << "static again without its body";
    EXPECT_EQ(Physics2D::bodyCount(), 1);
}

TEST_F(PhysicsContactsTest, ANestedBodysCollidersMoveToTheOuterBodyWhenItGoes) {
    GameObject& outer = GameObject::Create("Outer");
    outer.transform().SetPosition({0, 10, 0});
    outer.AddComponent<BoxCollider2D>();
    outer.AddComponent<Rigidbody2D>().SetGravityScale(0);
    GameObject& inner = GameObject::Create("Inner", &outer.transform());
    inner.transform().SetLocalPosition({2, 0, 0});
    auto& innerCollider = inner.AddComponent<CircleCollider2D>();
    auto& innerBody = inner.AddComponent<Rigidbody2D>();
    // A collider belongs to the nearest body at or above its object, so the inner body takes the
    // circle although the outer one is also an ancestor.
    EXPECT_EQ(Physics2D::bodyCount(), 2);
    EXPECT_EQ(innerCollider.attachedRigidbody(), &innerBody);
    // The changes of owner are checked without a step in between: the circle must pass to the
    // outer body at once, which then holds two colliders, its own box and the circle.
    innerBody.SetEnabled(false);
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    EXPECT_EQ(innerCollider.attachedRigidbody(), outer.GetComponent<Rigidbody2D>());
    EXPECT_EQ(outer.GetComponent<Rigidbody2D>()->attachedColliderCount(), 2);
    outer.GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::bodyCount(), 2) << "each collider is a static body of its own object";
    EXPECT_EQ(innerCollider.attachedRigidbody(), nullptr);
    // The inner object's local offset (2, 0) on the outer position (0, 10) gives world (2, 10).
    // The circle must keep that place although it has changed bodies twice.
    EXPECT_EQ(Physics2D::OverlapPoint({2, 10}), &innerCollider);
}

TEST_F(PhysicsContactsTest, DestroyedObjectsLeaveTheWorld) {
    Ground();
    GameObject& ball = Ball({0, 0, 0});
    GameObject& other = Ball({3, 0, 0});
    RunFor(0.2f);
    EXPECT_EQ(Physics2D::bodyCount(), 3);
    Destroy(ball);
    // Covers two ways out of the world in one step: one ball is destroyed and the other
    // deactivated, which leaves the ground's body.
    other.SetActive(false);
    Step();
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    other.SetActive(true);
    // The reactivated ball is counted again without waiting for a step; together with the ground
    // that makes two.
    EXPECT_EQ(Physics2D::bodyCount(), 2);
}

TEST_F(PhysicsContactsTest, AHandlerMayDestroyWhatItHits) {
    class Breaker final : public ComponentOf<Breaker> {
    public:
        // Destroys the other side from inside the callback, while that contact is being reported,
        // so the engine must cope with objects going away during dispatch.
        void OnCollisionEnter2D(Collision2D& c) override { Destroy(c.gameObject()); }
    };
    GameObject& ground = Ground();
    ground.AddComponent<Breaker>();
    Ball({0, 1, 0});
    // Starts about 1.02 units from the first ball, just clear of touching it, and reaches the
    // ground about 0.2 s later. The handler therefore has to work a second time, after an earlier
    // hit has already removed an object.
    Ball({0.2f, 2, 0});
    RunFor(1.5f);
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
}

TEST_F(PhysicsContactsTest, ClonesOfTemplatesCarryTheirBodySettings) {
    GameObject& tpl = GameObject::CreateTemplate("BallTemplate");
    tpl.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    auto& rb = tpl.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    // Set while the template has no body in the world, so the component itself must keep the
    // velocity and hand it on to the clone. At 3 units/s the clone is at x = 3 after 1 s.
    rb.SetVelocity({3, 0});
    EXPECT_EQ(Physics2D::bodyCount(), 0) << "templates stay out of the world";
    GameObject& clone = Instantiate(tpl, Vector3{0, 0, 0});
    RunFor(1.0f);
    EXPECT_NEAR(clone.transform().position().x, 3.0f, 0.05f);
    EXPECT_NEAR(clone.transform().position().y, 0.0f, 1e-3f);
}

TEST_F(PhysicsContactsTest, FreezingRotationKeepsABodyUpright) {
    struct Case {
        bool freeze;
        bool expectTurned;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.freeze ? "frozen" : "free");
        GameObject& g = GameObject::Create("Spinner");
        g.AddComponent<BoxCollider2D>();
        auto& rb = g.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0);
        rb.SetFreezeRotation(c.freeze);
        // An upward impulse of 5 applied 0.5 to the right of the centre gives an angular impulse
        // of 0.5 * 5 = 2.5, which turns a free box. With rotation frozen the same push may still
        // move the box, but not turn it.
        rb.AddForceAtPosition({0, 5}, {0.5f, 0}, ForceMode2D::Impulse);
        RunFor(0.5f);
        // The comparison yields a bool that is matched against the case, so one line checks both
        // outcomes; up to 5 degrees counts as not turned.
        EXPECT_EQ(std::fabs(g.transform().rotationZ()) > 5, c.expectTurned);
        Destroy(g);
        Step();
    }
}

}  // namespace
