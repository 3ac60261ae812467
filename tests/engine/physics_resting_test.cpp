// A world at rest (no bodies, or every body asleep) skips the physics
// library's step; these check that nothing is lost by it: bodies added
// after such steps fall and collide, touching pairs of sleeping bodies go on
// hearing stay events, and whatever wakes a sleeping body moves it and ends
// or begins its contacts as before.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

constexpr int GroundLayer = 9, BallLayer = 10;

// Counts the contact callbacks its object receives.
class RestLog final : public ComponentOf<RestLog> {
public:
    void OnCollisionEnter2D(Collision2D& c) override {
        ++enters;
        other = c.gameObject().name();
    }
    void OnCollisionStay2D(Collision2D&) override { ++stays; }
    void OnCollisionExit2D(Collision2D&) override { ++exits; }
    void OnTriggerEnter2D(Collider2D&) override { ++triggerEnters; }
    int enters = 0, stays = 0, exits = 0, triggerEnters = 0;
    std::string other;
};

class PhysicsRestingTest : public HarnessTest {
protected:
    void TearDown() override {
        Physics2D::IgnoreLayerCollision(GroundLayer, BallLayer, false);
        HarnessTest::TearDown();
    }
    GameObject& Ground() {
        GameObject& g = GameObject::Create("Ground");
        g.SetLayer(GroundLayer);
        g.transform().SetPosition({0, -1, 0});  // top face at y = -0.5
        g.AddComponent<BoxCollider2D>().SetSize({10, 1});
        g.AddComponent<RestLog>();
        return g;
    }
    GameObject& Ball(const char* name, Vector3 at) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(BallLayer);
        g.transform().SetPosition(at);
        g.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        g.AddComponent<Rigidbody2D>();
        g.AddComponent<RestLog>();
        return g;
    }
    // Steps until the body sleeps (at most 10 s of game time).
    bool RunUntilAsleep(Rigidbody2D& rb) {
        for (int i = 0; i < 600 && rb.IsAwake(); ++i) Step();
        return !rb.IsAwake();
    }
};

TEST_F(PhysicsRestingTest, ABodyAddedAfterStepsWithNothingToMoveFallsAndLandsOnce) {
    GameObject& ground = Ground();
    RunFor(1.0f);  // only a static collider: every step rests
    GameObject& ball = Ball("Ball", {0, 2, 0});
    RunFor(2.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.0f, 0.05f) << "it fell onto the ground";
    EXPECT_EQ(ball.GetComponent<RestLog>()->enters, 1);
    EXPECT_EQ(ground.GetComponent<RestLog>()->enters, 1);
    EXPECT_EQ(ball.GetComponent<RestLog>()->other, "Ground");
}

TEST_F(PhysicsRestingTest, ATriggerAddedToAnEmptyWorldHearsABodyEnteringIt) {
    RunFor(0.5f);  // no collider at all
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition({0, 0, 0});
    zone.AddComponent<BoxCollider2D>().SetSize({2, 2});
    zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone.AddComponent<RestLog>();
    RunFor(0.5f);
    Ball("Ball", {0, 3, 0});
    RunFor(1.0f);
    EXPECT_EQ(zone.GetComponent<RestLog>()->triggerEnters, 1);
}

TEST_F(PhysicsRestingTest, ASleepingPairHearsOneStayEventEveryStep) {
    Ground();
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    ASSERT_TRUE(RunUntilAsleep(rb));
    RestLog& log = *ball.GetComponent<RestLog>();
    const int before = log.stays;
    const float y = ball.transform().position().y;
    for (int i = 0; i < 20; ++i) Step();  // 1/3 s: 16 or 17 fixed steps of 0.02 s
    EXPECT_FALSE(rb.IsAwake());
    EXPECT_GE(log.stays - before, 16) << "stays go on while the world rests";
    EXPECT_EQ(log.exits, 0);
    EXPECT_FLOAT_EQ(ball.transform().position().y, y) << "a sleeping body stays put";
}

// What wakes a ball asleep on the ground, and what follows.
struct WakeCase {
    const char* name;
    std::function<void(GameObject& ball)> wake;
    bool contactEnds;  // the ball leaves the ground
    float direction;   // +1 the ball ends higher, -1 lower, 0 anywhere
};

void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsWakeTest : public PhysicsRestingTest, public testing::WithParamInterface<WakeCase> {};

TEST_P(PhysicsWakeTest, ASleepingBodyWokenAfterRestingStepsMovesAndItsContactsFollow) {
    const WakeCase& c = GetParam();
    GameObject& ground = Ground();
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    ASSERT_TRUE(RunUntilAsleep(rb));
    RunFor(0.5f);  // resting steps
    ASSERT_EQ(ball.GetComponent<RestLog>()->enters, 1);
    const float y = ball.transform().position().y;
    c.wake(ball);
    for (int i = 0; i < 10; ++i) Step();
    const float moved = ball.transform().position().y - y;
    if (c.direction != 0) {
        EXPECT_GT(moved * c.direction, 0.01f) << "moved " << moved;
    }
    EXPECT_EQ(ball.GetComponent<RestLog>()->exits, c.contactEnds ? 1 : 0);
    EXPECT_EQ(ground.GetComponent<RestLog>()->exits, c.contactEnds ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, PhysicsWakeTest,
    testing::Values(
        WakeCase{"Velocity",
                 [](GameObject& b) {
                     b.GetComponent<Rigidbody2D>()->SetVelocity({0, 4});
                 },
                 true, +1},
        WakeCase{"Impulse",
                 [](GameObject& b) {
                     b.GetComponent<Rigidbody2D>()->AddForce({0, 4}, ForceMode2D::Impulse);
                 },
                 true, +1},
        WakeCase{"MovedByCode",
                 [](GameObject& b) {
                     b.transform().SetPosition({0, 2, 0});
                 },
                 true, +1},
        WakeCase{"LayersNoLongerCollide",
                 [](GameObject&) { Physics2D::IgnoreLayerCollision(GroundLayer, BallLayer); }, true,
                 -1}),
    [](const testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsRestingTest, ABallDroppedOnASleepingOneWakesItAndBothHearTheHit) {
    Ground();
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    ASSERT_TRUE(RunUntilAsleep(rb));
    RunFor(0.5f);
    GameObject& dropped = Ball("Dropped", {0, 2.5f, 0});
    RunFor(1.0f);
    EXPECT_EQ(dropped.GetComponent<RestLog>()->enters, 1);
    EXPECT_EQ(dropped.GetComponent<RestLog>()->other, "Ball");
    EXPECT_EQ(ball.GetComponent<RestLog>()->enters, 2) << "the ground, then the dropped ball";
}

}  // namespace
