// The layer collision matrix, stay events, and contacts of kinematic bodies
// with static and kinematic ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::Harness;
using testing_harness::HarnessTest;

namespace {

// Runs small scenes through the 2D physics and checks which contact callbacks arrive, on which
// side and on which step. Box and Ball build objects that carry a collider and an EventLog, and
// Mover turns a box into a kinematic body with a steady speed. A test sets up the scene, lets time
// pass with RunFor, then reads the logs by event name or in order. The layer matrix belongs to
// Physics2D rather than to an object, so it is shared by the whole scene and is set by layer
// number. Tests that need several fresh worlds create their own Harness instead of using the
// fixture.
constexpr int Birds = 8, Eggs = 9, Scroll = 10;

// Records every contact callback its object receives, in order, with the
// fixed step it came in.
class EventLog final : public ComponentOf<EventLog> {
public:
    // Counting here, before the physics step, stamps contacts of the first step with 1 and gives
    // events of the same step the same number.
    void FixedUpdate() override { ++_step; }
    void OnCollisionEnter2D(Collision2D& c) override { Add("enter", c.gameObject().name()); }
    void OnCollisionStay2D(Collision2D& c) override {
        Add("stay", c.gameObject().name());
        stayPoints = c.contactCount();
    }
    void OnCollisionExit2D(Collision2D& c) override { Add("exit", c.gameObject().name()); }
    void OnTriggerEnter2D(Collider2D& o) override { Add("trigger enter", o.gameObject().name()); }
    void OnTriggerStay2D(Collider2D& o) override { Add("trigger stay", o.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& o) override { Add("trigger exit", o.gameObject().name()); }

    // Compares the whole string, so counting "enter" does not pick up "trigger enter".
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e.what == what;
        return n;
    }
    struct Event {
        std::string what, other;
        int step;
    };
    std::vector<Event> events;
    // Holds the count from the latest stay. The start value of -1 means no stay has come yet, so a
    // check for more than 0 also fails when none arrived.
    int stayPoints = -1;

private:
    void Add(const char* what, const std::string& other) { events.push_back({what, other, _step}); }
    int _step = 0;  // fixed steps so far (FixedUpdate runs before each physics step)
};

// Adds no Rigidbody2D, so the box is static unless the caller adds a body. The position is the
// centre: size 1 at y = -1 puts the top at -0.5.
GameObject& Box(const char* name, Vector3 at, Vector2 size, int layer) {
    GameObject& g = GameObject::Create(name);
    g.SetLayer(layer);
    g.transform().SetPosition(at);
    g.AddComponent<BoxCollider2D>().SetSize(size);
    g.AddComponent<EventLog>();
    return g;
}

// The body keeps its default type and falls under gravity. With radius 0.3 it comes to rest with
// its centre 0.3 above whatever it lands on.
GameObject& Ball(const char* name, Vector3 at, int layer) {
    GameObject& g = GameObject::Create(name);
    g.SetLayer(layer);
    g.transform().SetPosition(at);
    g.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    g.AddComponent<Rigidbody2D>();
    g.AddComponent<EventLog>();
    return g;
}

class PhysicsLayersTest : public HarnessTest {};

TEST_F(PhysicsLayersTest, ABirdFallsThroughEggsAndOtherBirdsAndLandsOnTheScroll) {
    Physics2D::IgnoreLayerCollision(Birds, Eggs);
    // Without this the high bird would land on the low one, since both fall along x = 0.
    Physics2D::IgnoreLayerCollision(Birds, Birds);
    Box("Scroll", {0, -3, 0}, {10, 1}, Scroll);  // top at y = -2.5
    GameObject& eggs = Box("Eggs", {0, 0, 0}, {10, 0.5f}, Eggs);
    GameObject& low = Ball("LowBird", {0, 2, 0}, Birds);
    GameObject& high = Ball("HighBird", {0, 3.5f, 0}, Birds);
    // The high bird falls 5.7 units, which takes a little over a second, so both have time to
    // settle.
    RunFor(3.0f);
    for (GameObject* bird : {&low, &high}) {
        SCOPED_TRACE(bird->name());
        EventLog* log = bird->GetComponent<EventLog>();
        // The top at -2.5 plus the radius 0.3 gives -2.2 for both birds, which is only possible if
        // they overlap each other.
        EXPECT_NEAR(bird->transform().position().y, -2.2f, 0.05f) << "rests on the scroll";
        EXPECT_EQ(log->Count("enter"), 1);
        ASSERT_FALSE(log->events.empty());
        // The eggs lie in the way, so a contact with them would have been logged before the
        // scroll.
        EXPECT_EQ(log->events.front().other, "Scroll");
        EXPECT_EQ(log->Count("trigger enter"), 0);
    }
    EXPECT_TRUE(eggs.GetComponent<EventLog>()->events.empty());
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Eggs, Birds)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Birds, Scroll));
    // A set bit means the layers collide, so both ignored layers must read as 0 in the row of
    // Birds.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(Birds) & ((1u << Birds) | (1u << Eggs)), 0u);
}

TEST_F(PhysicsLayersTest, IgnoredLayersMakeNoTriggerEventsButQueriesStillFindThem) {
    Physics2D::IgnoreLayerCollision(Birds, Eggs);
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 1}, Eggs);
    zone.GetComponent<Collider2D>()->SetIsTrigger(true);
    GameObject& bird = Ball("Bird", {0, 2, 0}, Birds);
    // In one second the bird falls almost 5 units, right through the zone between y = 0.5 and
    // -0.5.
    RunFor(1.0f);
    EXPECT_EQ(bird.GetComponent<EventLog>()->Count("trigger enter"), 0);
    // The mask passed to a query selects layers by itself and does not consult the matrix. The
    // point lies inside the zone but away from the bird's path at x = 0.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, 1u << Eggs), zone.GetComponent<Collider2D>());
}

TEST_F(PhysicsLayersTest, ChangingTheMatrixOrALayerEndsAndRestartsTouchingPairs) {
    Box("Scroll", {0, -1, 0}, {10, 1}, Scroll);
    GameObject& bird = Ball("Bird", {0, 0, 0}, Birds);
    // The gap between the ball's underside at -0.3 and the scroll's top at -0.5 closes in about
    // 0.2 s, so the contact exists well before this ends.
    RunFor(0.5f);
    EventLog* log = bird.GetComponent<EventLog>();
    ASSERT_EQ(log->Count("enter"), 1);

    Physics2D::IgnoreLayerCollision(Birds, Scroll);
    // The bird falls freely while the pair is ignored, but only about 0.05 units in 0.1 s. It
    // therefore still overlaps the scroll when the pair is switched back on, which the second
    // enter relies on.
    RunFor(0.1f);
    EXPECT_EQ(log->Count("exit"), 1) << "the ignored pair ends at the next step";
    Physics2D::IgnoreLayerCollision(Birds, Scroll, false);
    RunFor(0.1f);
    EXPECT_EQ(log->Count("enter"), 2) << "the bird, still overlapping, touches again";

    // No step runs between the layer change and the matrix change, so the next one sees the bird
    // on its new layer with that pair already ignored.
    bird.SetLayer(Eggs);  // a layer the scroll ignores
    Physics2D::IgnoreLayerCollision(Eggs, Scroll);
    RunFor(0.1f);
    EXPECT_EQ(log->Count("exit"), 2);
}

TEST(PhysicsLayersBootTest, ANewBootStartsWithEveryLayerTouchingEveryLayer) {
    {
        // The inner scope destroys this harness before the second is created, so the two boots
        // never overlap.
        Harness first;
        Physics2D::IgnoreLayerCollision(Birds, Eggs);
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Birds, Eggs));
    }
    Harness second;
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Birds, Eggs));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(Birds), Physics2D::AllLayers);
}

TEST_F(PhysicsLayersTest, ALayerMaskCanBeNarrowedAndWidenedAgain) {
    // Rows set one after the other, as a game's set-up does; the matrix stays symmetric.
    const uint32_t masks[] = {1u << 10, 0xFFFFFFFFu, 0u, (1u << 9) | (1u << 3), 0xFFFFFFFFu};
    for (uint32_t mask : masks) {
        Physics2D::SetLayerCollisionMask(9, mask);
        EXPECT_EQ(Physics2D::GetLayerCollisionMask(9), mask);
        // Reads the matrix from the other side, as (other, 9), so a row written without its
        // mirrored column fails. With mask 1 << 10, only other = 10 may collide, and layer 9
        // ignores even itself.
        for (int other = 0; other < 32; ++other)
            EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(other, 9), ((mask >> other) & 1u) == 0)
                << "layer " << other << " after mask " << mask;
    }
}

TEST_F(PhysicsLayersTest, LayersOutsideTheRangeAreRefusedWithAnError) {
    // 32 and -1 are the first values past either end of the range. Layer 1 is valid in both calls,
    // and its row must still stay untouched.
    Physics2D::IgnoreLayerCollision(32, 1);
    Physics2D::IgnoreLayerCollision(-1, 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "layers must be 0-31"), 2);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(1), Physics2D::AllLayers);
}

// --- stay events ---------------------------------------------------------------

TEST_F(PhysicsLayersTest, StayEventsComeOnEveryStepAfterTheEnterUntilTheExit) {
    GameObject& floor = Box("Floor", {0, -1, 0}, {10, 1}, 0);
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0);  // starts just above the floor
    // Spans y from -0.7 to 0.3, so the ball is inside it both at the start and when resting on the
    // floor.
    GameObject& zone = Box("Zone", {0, -0.2f, 0}, {1, 1}, 0);
    zone.GetComponent<Collider2D>()->SetIsTrigger(true);
    RunFor(0.3f);
    // With gravity off the ball keeps its upward speed and travels about 2.5 units in 0.5 s, well
    // clear of the zone's top at 0.3.
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 5});  // leaves the floor and the zone
    RunFor(0.5f);

    // The first value is a prefix put before "enter", "stay" and "exit", so one set of checks
    // serves both collisions and triggers.
    for (auto [what, other] : {std::pair{"", "Floor"}, std::pair{"trigger ", "Zone"}}) {
        SCOPED_TRACE(other);
        std::vector<EventLog::Event> seen;
        for (const auto& e : ball.GetComponent<EventLog>()->events)
            if (e.other == other) seen.push_back(e);
        ASSERT_GE(seen.size(), 4u);
        EXPECT_EQ(seen.front().what, std::string(what) + "enter");
        EXPECT_EQ(seen.back().what, std::string(what) + "exit");
        // Leaves out the first and last entries, which are the enter and the exit. The first stay
        // is compared with the enter, so it must come exactly one step later.
        for (size_t i = 1; i + 1 < seen.size(); ++i) {
            EXPECT_EQ(seen[i].what, std::string(what) + "stay");
            EXPECT_EQ(seen[i].step, seen[i - 1].step + 1) << "one stay per fixed step";
        }
    }
    EXPECT_GT(floor.GetComponent<EventLog>()->Count("stay"), 5) << "both sides hear the stay";
    EXPECT_GT(ball.GetComponent<EventLog>()->stayPoints, 0) << "stays carry the contact points";
}

// --- kinematic contacts ----------------------------------------------------------

GameObject& Mover(const char* name, Vector3 at, bool fullContacts, bool trigger = false) {
    GameObject& g = Box(name, at, {1, 1}, 0);
    g.GetComponent<Collider2D>()->SetIsTrigger(trigger);
    auto& rb = g.AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    rb.SetUseFullKinematicContacts(fullContacts);
    rb.SetVelocity({2, 0});
    return g;
}

TEST(PhysicsKinematicContactsTest, WithFullContactsAKinematicBodyEntersAndExitsNonDynamicOnes) {
    struct Case {
        const char* name;
        bool fullContacts, trigger, otherKinematic;
        const char* enter;
        int enters;
    };
    const Case cases[] = {
        {"static wall", true, false, false, "enter", 1},
        {"static wall, trigger mover", true, true, false, "trigger enter", 1},
        {"standing kinematic body", true, false, true, "enter", 1},
        {"without the flag", false, false, false, "enter", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The mover's right side starts at x = -2.5 and passes over the wall
        // (x -0.5 to 0.5) between t = 1 and t = 2.5.
        GameObject& mover = Mover("Mover", {-3, 0, 0}, c.fullContacts, c.trigger);
        GameObject& wall = Box("Wall", {0, 0, 0}, {1, 1}, 0);
        if (c.otherKinematic)
            wall.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        EventLog* log = mover.GetComponent<EventLog>();
        EventLog* wallLog = wall.GetComponent<EventLog>();
        // After 0.9 s the mover's right side is at -2.5 + 1.8 = -0.7, still 0.2 short of the wall.
        // By 1.2 s it is at -0.1 and overlaps.
        h.RunFor(0.9f);
        EXPECT_EQ(log->Count(c.enter), 0);
        h.RunFor(0.3f);
        EXPECT_EQ(log->Count(c.enter), c.enters);
        EXPECT_EQ(wallLog->Count(c.enter), c.enters) << "the other side hears it too";
        // At 2.9 s the mover's left side is at -3.5 + 5.8 = 2.3, past the wall's right side at
        // 0.5, so the exit must have come.
        h.RunFor(1.7f);
        std::string exit = c.trigger ? "trigger exit" : "exit";
        EXPECT_EQ(log->Count(exit), c.enters);
        EXPECT_EQ(wallLog->Count(exit), c.enters);
        if (c.enters) {
            std::string stay = c.trigger ? "trigger stay" : "stay";
            EXPECT_GT(log->Count(stay), 30) << "stays while passing over, about 1.5 s";
        }
        EXPECT_NEAR(mover.transform().position().x, -3 + 2 * 2.9f, 0.05f)
            << "the contact reports but never stops the mover";
    }
}

TEST_F(PhysicsLayersTest, KinematicContactsFollowTheMatrix) {
    constexpr int MoverLayer = 12;
    Physics2D::IgnoreLayerCollision(MoverLayer, 0);
    GameObject& mover = Mover("Mover", {-3, 0, 0}, true);
    // Mover builds its box on layer 0, so the layer is changed here, before the first step can
    // report a contact.
    mover.SetLayer(MoverLayer);
    Box("Wall", {0, 0, 0}, {1, 1}, 0);
    // The mover reaches the wall after 1 s. Full contacts are on, so only the matrix keeps the log
    // empty.
    RunFor(2.0f);
    EXPECT_TRUE(mover.GetComponent<EventLog>()->events.empty());
}

}  // namespace
