// Hinge joints: holding, limits, motors, and breaking at the break force or
// torque (the rope letters: a letter hung on a breakable hinge is pulled off
// by dragging it).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

class BreakLog final : public ComponentOf<BreakLog>, public IJointBreakHandler {
public:
    // Copies what the tests need out of the joint during the callback, since a broken joint is
    // removed from its object and cannot be asked afterwards.
    void OnJointBreak2D(HingeJoint2D& joint) override {
        ++breaks;
        lastForce = joint.reactionForce().Magnitude();
        wasBroken = joint.isBroken();
    }
    int breaks = 0;
    float lastForce = 0;
    bool wasBroken = false;
};

class PhysicsJointsTest : public HarnessTest {
protected:
    // A 1 kg box hanging from a world point 1 unit above its centre.
    GameObject& Hanging(Vector2 at, float breakForce = HingeJoint2D::Unbreakable) {
        GameObject& g = GameObject::Create("Letter");
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider2D>();
        g.AddComponent<Rigidbody2D>().SetMass(1);
        auto& hinge = g.AddComponent<HingeJoint2D>();
        // No connected body is set, so the hinge pins the box to a fixed point of the world. For a
        // box at (0, 0) that point is (0, 1).
        hinge.SetAnchor({0, 1});
        hinge.SetBreakForce(breakForce);
        g.AddComponent<BreakLog>();
        return g;
    }
};

TEST_F(PhysicsJointsTest, AHingeToTheWorldHoldsItsBodyUp) {
    GameObject& g = Hanging({0, 0});
    RunFor(1.0f);
    EXPECT_NEAR(g.transform().position().y, 0.0f, 0.02f);
    auto* hinge = g.GetComponent<HingeJoint2D>();
    EXPECT_TRUE(hinge->isActive());
    // At rest the hinge must cancel gravity on 1 kg: 1 * 9.81 = 9.81 N, pointing up.
    EXPECT_NEAR(hinge->reactionForce().y, 9.81f, 0.3f) << "it carries the body's weight";
    EXPECT_EQ(hinge->connectedAnchor(), Vector2(0, 1)) << "set under the anchor, in the world";
}

TEST_F(PhysicsJointsTest, AHingeBreaksWhenItsForceExceedsTheBreakForce) {
    struct Case {
        float breakForce;  // newtons; the body weighs 9.81 N
        bool breaks;
    };
    // The weight of 9.81 N lies between the two limits: it exceeds 5, so that hinge gives way
    // under the load alone, and stays below 50, so the other holds.
    for (Case c : {Case{5, true}, Case{50, false}}) {
        SCOPED_TRACE(c.breakForce);
        GameObject& g = Hanging({0, 0}, c.breakForce);
        RunFor(0.5f);
        BreakLog* log = g.GetComponent<BreakLog>();
        EXPECT_EQ(log->breaks, c.breaks ? 1 : 0);
        EXPECT_EQ(g.GetComponent<HingeJoint2D>() == nullptr, c.breaks)
            << "a broken joint is removed from its object";
        if (c.breaks) {
            // The force is still readable inside the callback and is the one that went over the
            // limit, not a value already reset by the break.
            EXPECT_GT(log->lastForce, c.breakForce);
            EXPECT_TRUE(log->wasBroken);
            EXPECT_LT(g.transform().position().y, -0.5f) << "nothing holds it after the break";
        } else {
            EXPECT_NEAR(g.transform().position().y, 0.0f, 0.02f);
        }
        Destroy(g);
        // Runs a frame after the Destroy, since the next case hangs its letter at the same place.
        Step();
    }
}

TEST_F(PhysicsJointsTest, DraggingAHungLetterAwayBreaksItsHinge) {
    // The rope's end segment, and the letter hung from it.
    GameObject& rope = GameObject::Create("RopeEnd");
    rope.transform().SetPosition({0, 2, 0});
    rope.AddComponent<BoxCollider2D>().SetSize({0.2f, 1});
    // Kinematic, so the rope end neither falls nor gives way when the letter pulls on it. The
    // strain of the drag has to go into the hinge.
    rope.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    GameObject& letter = GameObject::Create("Letter");
    letter.transform().SetPosition({0, 1, 0});
    letter.AddComponent<BoxCollider2D>();
    letter.AddComponent<Rigidbody2D>().SetMass(0.5f);  // 4.9 N on the hinge, below its limit
    letter.AddComponent<BreakLog>();
    auto& hinge = letter.AddComponent<HingeJoint2D>();
    // The letter's centre at y = 1 plus 0.5 puts the anchor at world (0, 1.5), the lower end of
    // the rope segment. Seen from the rope's centre at y = 2 that is -0.5, the connected anchor
    // expected below.
    hinge.SetAnchor({0, 0.5f});
    hinge.SetConnectedBody(rope.GetComponent<Rigidbody2D>());
    hinge.SetBreakForce(7);
    hinge.SetBreakTorque(2);
    RunFor(0.5f);
    ASSERT_EQ(letter.GetComponent<BreakLog>()->breaks, 0) << "hanging still: the joint holds";
    EXPECT_NEAR(hinge.connectedAnchor().y, -0.5f, 1e-4f) << "the rope end's local point";
    // The drag moves the letter by its transform, frame after frame.
    for (int i = 1; i <= 20; ++i) {
        // Each frame moves the letter 0.1 to the right and 0.05 down, ending at (2, 0). The rope
        // end stays where it is, so the gap between the two anchor points grows until the joint
        // exceeds a limit.
        letter.transform().SetPosition(
            {0.1f * static_cast<float>(i), 1 - 0.05f * static_cast<float>(i), 0});
        Step();
    }
    EXPECT_EQ(letter.GetComponent<BreakLog>()->breaks, 1);
    // Looked up again through the object: once the joint has broken and been removed, the hinge
    // reference from above must no longer be used.
    EXPECT_EQ(letter.GetComponent<HingeJoint2D>(), nullptr);
}

TEST_F(PhysicsJointsTest, LimitsStopTheSwingAndAMotorTurnsTheHinge) {
    GameObject& arm = GameObject::Create("Arm");
    arm.transform().SetPosition({1, 0, 0});
    arm.AddComponent<BoxCollider2D>().SetSize({2, 0.2f});
    arm.AddComponent<Rigidbody2D>();
    auto& hinge = arm.AddComponent<HingeJoint2D>();
    hinge.SetAnchor({-1, 0});  // pinned at the world origin by its left end
    hinge.SetUseLimits(true);
    // Degrees, measured from the arm's starting pose, which is level. Gravity pulls the free right
    // end down, towards the negative limit.
    hinge.SetLimits({-30, 30});
    RunFor(2.0f);
    EXPECT_NEAR(arm.transform().rotationZ(), -30, 2.0f) << "falls until the lower limit";

    // The limits go off before the motor runs, or the turn would stop at 30 degrees. From -30, one
    // second at 90 degrees per second brings the arm to about 60, clearly past the 0 checked
    // below.
    hinge.SetUseLimits(false);
    hinge.SetUseMotor(true);
    hinge.SetMotor({90, 1000});
    RunFor(1.0f);
    EXPECT_NEAR(hinge.jointSpeed(), 90, 5) << "degrees per second";
    EXPECT_GT(arm.transform().rotationZ(), 0);
}

TEST_F(PhysicsJointsTest, AJointWaitsForItsConnectedBodyAndItsOwnRigidbody) {
    GameObject& other = GameObject::Create("Other");
    other.transform().SetPosition({0, 5, 0});
    other.AddComponent<CircleCollider2D>();
    auto& otherBody = other.AddComponent<Rigidbody2D>();
    otherBody.SetBodyType(RigidbodyType2D::Static);
    GameObject& g = GameObject::Create("Swing");
    g.transform().SetPosition({0, 3, 0});
    // Added while its object has no Rigidbody2D. The hinge has to wait, and without a body the
    // object also stays at y = 3 in the meantime.
    auto& hinge = g.AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(&otherBody);
    RunFor(0.1f);
    EXPECT_FALSE(hinge.isActive());
    // The run covers 0.1 s, yet the warning must appear once and not again for every frame the
    // joint spends waiting.
    EXPECT_EQ(log().Count(LogLevel::Warning, "needs a Rigidbody2D"), 1);
    g.AddComponent<CircleCollider2D>();
    // Nothing is called on the hinge after this: it must notice the new body and become active by
    // itself.
    g.AddComponent<Rigidbody2D>();
    RunFor(1.0f);
    EXPECT_TRUE(hinge.isActive());
    EXPECT_NEAR(g.transform().position().y, 3.0f, 0.05f) << "held below the other body";
    Destroy(other);
    RunFor(1.0f);
    EXPECT_FALSE(hinge.isActive()) << "its connected body is gone";
    // Once released, the body falls about 4.9 units in 1 s, from 3 to about -1.9.
    EXPECT_LT(g.transform().position().y, 0.0f);
}

}  // namespace

namespace {

TEST_F(PhysicsJointsTest, AJointLetsGoWhenOnlyTheConnectedRigidbodyIsDestroyed) {
    GameObject& other = GameObject::Create("Other");
    other.transform().SetPosition({0, 5, 0});
    other.AddComponent<CircleCollider2D>();
    auto& otherBody = other.AddComponent<Rigidbody2D>();
    otherBody.SetBodyType(RigidbodyType2D::Static);
    GameObject& g = GameObject::Create("Swing");
    g.transform().SetPosition({0, 3, 0});
    g.AddComponent<CircleCollider2D>();
    g.AddComponent<Rigidbody2D>();
    auto& hinge = g.AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(&otherBody);
    RunFor(0.5f);
    ASSERT_TRUE(hinge.isActive());
    // Passes the component and not its object, unlike the test above. A static body remains at the
    // very same place, and the hinge must let go all the same instead of holding on to it or to
    // the world.
    Destroy(&otherBody);  // the collider stays, as a static body of its own
    RunFor(1.0f);
    EXPECT_FALSE(hinge.isActive()) << "its connected body is gone";
    // Released at y = 3, the swing is near -1.9 after 1 s; a hinge that had attached itself
    // elsewhere would have kept it up.
    EXPECT_LT(g.transform().position().y, 0.0f);
}

}  // namespace
