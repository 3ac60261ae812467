// Ropes of hinged segments: they hang from their anchor, hold a letter at
// the end, and let it go when it is pulled harder than the break force.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/RopeBuilder.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::Harness;
using testing_harness::HarnessTest;

namespace {

constexpr Vector2 Anchor{0, 4};
constexpr int Segments = 12;
constexpr float SegmentLength = 0.25f;
constexpr float BreakForce = 60;

// Hears the end hinge break.
class BreakLog final : public ComponentOf<BreakLog>, public IJointBreakHandler {
public:
    void OnJointBreak2D(HingeJoint2D&) override { ++breaks; }
    int breaks = 0;
};

// Pulls its body with a constant force on every fixed step.
class Puller final : public ComponentOf<Puller> {
public:
    void FixedUpdate() override {
        if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) rb->AddForce(force);
    }
    Vector2 force;
};

// A 1 x 1 letter of 1 kg, hung by the middle of its top edge.
Rope HangLetter(GameObject*& letterOut) {
    GameObject& letter = GameObject::Create("Letter");
    letter.transform().SetPosition({3, 0, 0});  // the builder moves it under the rope
    letter.AddComponent<BoxCollider2D>().SetSize({1, 1});
    auto& body = letter.AddComponent<Rigidbody2D>();
    letter.AddComponent<BreakLog>();
    letterOut = &letter;
    RopeSettings s;
    s.anchor = Anchor;
    s.segmentCount = Segments;
    s.segmentLength = SegmentLength;
    s.load = &body;
    s.loadAnchor = {0, 0.5f};
    s.breakForce = BreakForce;
    return RopeBuilder::Build(s);
}

class RopeTest : public HarnessTest {};

TEST_F(RopeTest, TheRopeHangsFromItsAnchorAndHoldsTheLetterAtItsEnd) {
    GameObject* letter = nullptr;
    Rope rope = HangLetter(letter);
    ASSERT_EQ(rope.segments.size(), static_cast<size_t>(Segments));
    ASSERT_EQ(rope.joints.size(), static_cast<size_t>(Segments));
    EXPECT_EQ(rope.segments[3]->name(), "Rope_Segment3");
    EXPECT_EQ(&rope.endJoint->gameObject(), letter);
    EXPECT_EQ(rope.joints[5]->connectedBody(), rope.segments[4].get());
    RunFor(3.0f);
    EXPECT_TRUE(rope.holdsLoad());
    const float hang = Anchor.y - Segments * SegmentLength - 0.5f;
    EXPECT_NEAR(letter->transform().position().x, 0, 0.05f);
    EXPECT_NEAR(letter->transform().position().y, hang, 0.1f) << "the rope stretches little";
    Vector2 top = letter->transform().TransformPoint({0, 0.5f, 0}).XY();
    EXPECT_LT(Vector2::Distance(top, rope.EndPoint()), 0.05f);
    Vector2 first = rope.segments[0]->transform().TransformPoint({0, SegmentLength / 2, 0}).XY();
    EXPECT_LT(Vector2::Distance(first, Anchor), 0.02f) << "pinned to the world at the anchor";
    // Holding about the letter's and the segments' weight, well under the break force.
    EXPECT_NEAR(rope.endJoint->reactionForce().Magnitude(), 9.81f, 1.5f);
}

TEST(RopeBreakTest, APullBeyondTheBreakForceFreesTheLetterAndTheRopeStays) {
    struct Case {
        const char* name;
        Vector2 force;     // a steady pull on the letter, newtons
        Vector2 dragStep;  // or a drag by code: moved this far in one frame
        bool breaks;
    };
    const Case cases[] = {
        {"a gentle pull", {15, -15}, {}, false},
        {"a hard pull", {0, -3 * BreakForce}, {}, true},
        {"a small drag", {}, {0.02f, 0}, false},
        {"dragged off", {}, {1.5f, -0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        GameObject* letter = nullptr;
        Rope rope = HangLetter(letter);
        h.RunFor(2.0f);
        ASSERT_TRUE(rope.holdsLoad());
        letter->AddComponent<Puller>().force = c.force;
        if (c.dragStep != Vector2{}) {
            Vector3 p = letter->transform().position();
            letter->transform().SetPosition({p.x + c.dragStep.x, p.y + c.dragStep.y, p.z});
        }
        h.RunFor(0.5f);
        EXPECT_EQ(rope.holdsLoad(), !c.breaks);
        EXPECT_EQ(letter->GetComponent<BreakLog>()->breaks, c.breaks ? 1 : 0);
        if (!c.breaks) continue;
        EXPECT_FALSE(rope.endJoint) << "the broken hinge is destroyed";
        letter->GetComponent<Puller>()->force = {};
        float y = letter->transform().position().y;
        h.RunFor(0.5f);
        EXPECT_LT(letter->transform().position().y, y - 0.5f) << "the freed letter falls";
        Vector2 first =
            rope.segments[0]->transform().TransformPoint({0, SegmentLength / 2, 0}).XY();
        EXPECT_LT(Vector2::Distance(first, Anchor), 0.05f) << "the rope still hangs";
    }
}

TEST_F(RopeTest, ARopeHangsFromABodyAndAttachesALoadLater) {
    GameObject& hook = GameObject::Create("Hook");
    hook.transform().SetPosition({-2, 3, 0});
    auto& hookBody = hook.AddComponent<Rigidbody2D>();
    hookBody.SetBodyType(RigidbodyType2D::Kinematic);
    RopeSettings s;
    s.name = "Line";
    s.anchor = {-2, 3};
    s.anchorBody = &hookBody;
    s.direction = {1, 0};  // built sideways: it swings down
    s.segmentCount = 4;
    s.segmentLength = 0.5f;
    s.visible = false;
    s.drag = 3;  // settles quickly
    Rope rope = RopeBuilder::Build(s);
    EXPECT_FALSE(rope.endJoint);
    EXPECT_NEAR(rope.EndPoint().x, 0, 1e-4f);
    EXPECT_NEAR(rope.EndPoint().y, 3, 1e-4f);
    RunFor(3.0f);
    EXPECT_NEAR(rope.EndPoint().x, -2, 0.15f);
    EXPECT_NEAR(rope.EndPoint().y, 1, 0.1f);

    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<BoxCollider2D>().SetSize({0.4f, 0.4f});
    auto& ballBody = ball.AddComponent<Rigidbody2D>();
    ballBody.SetDrag(3);
    Ref<HingeJoint2D> hinge = RopeBuilder::Attach(rope, ballBody, {0, 0.2f});
    ASSERT_TRUE(hinge);
    EXPECT_EQ(rope.endJoint, hinge);
    // Moving the hook carries the whole rope and its load along.
    hookBody.SetVelocity({1, 0});
    RunFor(2.0f);
    hookBody.SetVelocity({});
    RunFor(3.0f);
    EXPECT_NEAR(ball.transform().position().x, 0, 0.2f);
    EXPECT_NEAR(ball.transform().position().y, 0.8f, 0.15f);
    EXPECT_TRUE(rope.holdsLoad());

    Destroy(rope.root.get());
    RunFor(0.5f);
    EXPECT_FALSE(rope.holdsLoad()) << "the rope is gone";
    EXPECT_LT(ball.transform().position().y, 0.3f) << "and the ball falls";
}

}  // namespace
