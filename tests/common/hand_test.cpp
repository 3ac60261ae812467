// The tutorial hand: keys, hiding, the demonstration loops on the virtual
// clock, a dummy object riding on the hand, and the hand's state machine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HandFixture.h"
#include "common/HandAnimation.h"
#include "common/HandInstruction.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using engine::GameObject;
using engine::Vector3;
using testing_harness::Harness;
using testing_harness::HarnessTest;

namespace {

// Plays the tutorial hand's looping tap and drag demonstrations and checks when they call back and
// where the hand stands, then checks the animator controller on its own. HandTest gives each test
// one HandInstruction with a template; a Show call returns an integer key, and GetHand turns that
// key into the hand's record. Callbacks store the virtual time, so differences between calls can
// be compared with the state lengths in HandAnimation. The last test has no fixture and drives a
// bare Animator through the Hold and Click parameters.
constexpr float Frame = Harness::FrameSeconds;

// Checks each axis on its own without ending the test, so a failure names the axis that is off and
// the later checks still run.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class HandTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        GameObject& holder = GameObject::Create("Hands");
        hands = &holder.AddComponent<HandInstruction>();
        // Must be set before the first Show call; without a template each Show call logs "no hand
        // template".
        hands->handPrefab = engine::Ref<GameObject>(common_tests::MakeHandTemplate());
    }
    // Reads null once the hand is hidden, but a key past the last one handed out makes GetHand
    // throw std::out_of_range.
    GameObject* HandObject(int key) { return hands->GetHand(key).MObject.get(); }
    engine::Animator* HandAnimator(int key) { return hands->GetHand(key).MAnimator.get(); }
    // Runs until the number of calls reaches n; returns the game time then.
    float RunUntilCalls(const std::vector<float>& calls, size_t n, float timeout = 5) {
        // A timeout fails the test here without ending it, so the caller may go on with fewer than
        // n entries.
        EXPECT_TRUE(RunUntil([&] { return calls.size() >= n; }, timeout));
        // -1 means that no call came at all; otherwise this is the time of the newest call.
        return calls.empty() ? -1 : calls.back();
    }

    HandInstruction* hands = nullptr;
};

TEST_F(HandTest, KeysCountUpAndStayValidAfterHiding) {
    EXPECT_EQ(HandInstruction::Instance(), hands);
    hands->HideInstruction(0);  // no key handed out yet
    hands->HideInstruction(-1);
    // The two hides above use up no key, so counting still begins at 0.
    EXPECT_EQ(hands->ShowTapInstruction({1, 1, 0}, 0), 0);
    EXPECT_EQ(hands->ShowTapInstruction({2, 2, 0}, 0), 1);
    Step();

    hands->HideInstruction(0);
    EXPECT_EQ(HandObject(0), nullptr) << "hidden at once for the game";
    hands->HideInstruction(0);  // a second hide does nothing
    hands->HideInstruction(7);  // a key not handed out does nothing
    // Key 1 gets time to go on looping; its routine must still run, which shows that the hides of
    // 0 and 7 left it alone.
    RunFor(1.5f);
    ASSERT_NE(HandObject(1), nullptr);
    EXPECT_TRUE(hands->GetHand(1).MRoutine.IsRunning());
    EXPECT_FALSE(hands->GetHand(0).MRoutine.IsRunning());
    // A hidden key is not given out again: the next one is 2, and the count is 3 because the
    // hidden record keeps its place.
    EXPECT_EQ(hands->ShowTapInstruction({3, 3, 0}, 0), 2);
    EXPECT_EQ(hands->handCount(), 3);
    // With three keys handed out, 0 to 2 are valid and 3 is the first past the end.
    EXPECT_THROW(hands->GetHand(3), std::out_of_range);
}

TEST_F(HandTest, HidingDestroysTheHandAndEndsItsLoop) {
    std::vector<float> calls;
    int key =
        hands->ShowTapInstruction({0, 0, 0}, 0, [&] { calls.push_back(engine::Time::time()); });
    // Kept apart from the record, whose MObject reads null right after the hide; this Ref tells
    // whether the object itself is gone.
    engine::Ref<GameObject> object(HandObject(key));
    // Waits for one call first, because a loop that never ran would also pass the check for
    // silence below.
    RunUntilCalls(calls, 1);
    hands->HideInstruction(key);
    Step();
    EXPECT_FALSE(object) << "the hand object is destroyed";
    const size_t seen = calls.size();
    RunFor(2);
    EXPECT_EQ(calls.size(), seen);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

// One delay with the expected time between two calls: the length of the tap state plus that delay.
struct TapCase {
    float delay;
    float period;
};

TEST_F(HandTest, TapRepeatsAfterTheStateLengthAndTheDelay) {
    for (TapCase c :
         {TapCase{0, HandAnimation::TapLength}, TapCase{0.4f, HandAnimation::TapLength + 0.4f}}) {
        SCOPED_TRACE(c.delay);
        std::vector<float> calls;
        const float start = engine::Time::time();
        int key = hands->ShowTapInstruction({4, -2, 0}, c.delay,
                                            [&] { calls.push_back(engine::Time::time()); });
        ExpectNear(HandObject(key)->transform().position(), {4, -2, 0});
        Step();
        EXPECT_EQ(HandAnimator(key)->currentStateName(), HandAnimation::TapState);
        // Four calls give three full periods to compare; the wait before the first call is
        // measured from start instead.
        RunUntilCalls(calls, 4, 6);
        ASSERT_GE(calls.size(), 4u);
        // The first wait reads the state current when the trigger was set (Idle).
        EXPECT_NEAR(calls[0] - start, HandAnimation::IdleLength, 0.5f * Frame);
        // Begins at 1 because calls[0] ended a different wait. The tolerance of half a frame makes
        // a call that is one frame early or late fail.
        for (size_t i = 1; i < calls.size(); ++i)
            EXPECT_NEAR(calls[i] - calls[i - 1], c.period, 0.5f * Frame) << "round " << i;
        // Ends this hand before the next case, so that two loops never run side by side.
        hands->HideInstruction(key);
        Step();
    }
}

TEST_F(HandTest, DragCarriesTheHandFromStartToEndAndStartsOver) {
    const Vector3 start{-3, 1, 0};
    const Vector3 end{5, 2, 0};
    std::vector<float> calls;
    const float t0 = engine::Time::time();
    int key = hands->ShowDragInstruction(start, end, 1.0f, 0.1f, nullptr,
                                         [&] { calls.push_back(engine::Time::time()); });
    GameObject* hand = HandObject(key);
    ASSERT_NE(hand, nullptr);
    // The first round begins in the same frame, with the hand at the start.
    ExpectNear(hand->transform().position(), start);
    EXPECT_TRUE(HandAnimator(key)->GetBool(HandInstruction::Hold));

    // Pressing lasts the Idle state's length; then it moves for one second.
    RunFor(HandAnimation::IdleLength - 2 * Frame);
    // Two frames before the press ends, the hand has not left the start, though the animator has
    // already gone on to the held state.
    ExpectNear(hand->transform().position(), start);
    EXPECT_EQ(HandAnimator(key)->currentStateName(), HandAnimation::HeldState);
    // Runs from two frames before the move to two frames past its end: -2 + 4 = 2. The hand has
    // arrived and Hold is already cleared.
    RunFor(1.0f + 4 * Frame);
    ExpectNear(hand->transform().position(), end);
    EXPECT_FALSE(HandAnimator(key)->GetBool(HandInstruction::Hold));

    // Release waits the held state's length, then onComplete, then the delay.
    const float done = RunUntilCalls(calls, 1);
    // The three phases add up from t0 with no extra frame between them, or the sum would miss by
    // more than half a frame.
    EXPECT_NEAR(done - t0, HandAnimation::IdleLength + 1.0f + HandAnimation::HeldLength,
                0.5f * Frame);
    // One frame past the 0.1 s delay, the second round has put the hand back and set Hold again.
    RunFor(0.1f + Frame);
    ExpectNear(hand->transform().position(), start);
    EXPECT_TRUE(HandAnimator(key)->GetBool(HandInstruction::Hold));
    RunUntilCalls(calls, 2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(HandTest, ADummyObjectRidesOnTheHandAndGoesWithIt) {
    hands->transform().SetPosition({1, 2, 0});
    GameObject& piece = GameObject::Create("Piece");
    // This position must not matter: the dummy is placed anew when the hand takes it, so (7, 7)
    // does not show up in the offset.
    piece.transform().SetPosition({7, 7, 0});
    engine::Ref<GameObject> pieceRef(piece);

    const Vector3 start{-3, 1, 0};
    const Vector3 end{5, 2, 0};
    int key = hands->ShowDragInstruction(start, end, 1.0f, 0.1f, &piece);
    GameObject* hand = HandObject(key);
    EXPECT_EQ(piece.transform().parent(), &hand->transform());
    // Placed at the world origin while the hand stood at (1, 2): that offset stays.
    const Vector3 offset{-1, -2, 0};
    // (-3, 1) + (-1, -2) puts the piece at (-4, -1) when the first round begins.
    ExpectNear(piece.transform().position(), start + offset);
    RunFor(HandAnimation::IdleLength + 0.5f);
    ExpectNear(piece.transform().position(), hand->transform().position() + offset);
    // The piece began at x = -4, so it has to be past -3 half a second into the move.
    EXPECT_GT(piece.transform().position().x, start.x + offset.x + 1) << "it moved with the hand";

    hands->HideInstruction(key);
    Step();
    EXPECT_FALSE(pieceRef) << "the dummy is destroyed with the hand";
}

TEST_F(HandTest, GameCanMoveAHandThroughItsRecord) {
    int key = hands->ShowTapInstruction({0, 0, 0}, 0.5f);
    // A reference, not a copy, so that the hide below shows through it.
    Hand& record = hands->GetHand(key);
    ASSERT_TRUE(record.MObject);
    record.MObject->transform().SetPosition({2, 3, 0});
    Step();
    // The tap loop has run a frame and has not put the hand back to where it was shown.
    ExpectNear(record.MObject->transform().position(), {2, 3, 0});
    hands->HideInstruction(key);
    // No frame runs after the hide: the record is emptied inside HideInstruction.
    EXPECT_FALSE(record.MObject) << "a game must test MObject";
}

TEST_F(HandTest, InstanceIsTheLastComponentMadeAndReadsAbsentOnceDestroyed) {
    GameObject& other = GameObject::Create("Other");
    auto& second = other.AddComponent<HandInstruction>();
    EXPECT_EQ(HandInstruction::Instance(), &second);
    engine::Destroy(other);
    Step();
    // Once the newest component is gone, Instance does not fall back to the fixture's, though that
    // one still exists.
    EXPECT_EQ(HandInstruction::Instance(), nullptr);
}

TEST_F(HandTest, MissingTemplateIsReportedAndStillGivesAKey) {
    hands->handPrefab.Reset();
    EXPECT_EQ(hands->ShowTapInstruction({0, 0, 0}, 0), 0);
    EXPECT_EQ(hands->ShowDragInstruction({0, 0, 0}, {1, 1, 0}, 1, 0.1f), 1);
    // One line for each Show call, and both calls still used up a key.
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "no hand template"), 2);
    // Hiding a key that never got a hand has to be harmless, also in the frames that follow.
    hands->HideInstruction(0);
    RunFor(0.5f);
}

// The controller's states, driven by its parameters.
struct StateStep {
    const char* label;
    float after;  // seconds to run before checking
    const char* expected;
};

TEST(HandAnimationTest, HoldAndClickDriveTheStatesWithTheirLengths) {
    // Without a fixture the test makes its own harness, ahead of the objects it steps.
    Harness h;
    GameObject& go = GameObject::Create("Picture");
    auto& animator = go.AddComponent<engine::Animator>(HandAnimation::BuildController());
    h.Step();
    EXPECT_EQ(animator.currentStateName(), HandAnimation::IdleState);

    animator.SetBool(HandInstruction::Hold, true);
    h.Step();
    EXPECT_EQ(animator.currentStateName(), HandAnimation::PressState);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateLength(), HandAnimation::PressLength);
    // Hold stays set, so only the elapsed time leads from the press state to the held one; the two
    // frames leave room for the change of state.
    h.RunFor(HandAnimation::PressLength + 2 * Frame);
    EXPECT_EQ(animator.currentStateName(), HandAnimation::HeldState);
    EXPECT_NEAR(go.transform().localScale().x, HandAnimation::PressedScale, 1e-4f);

    // Clearing Hold is what leaves the held state; the release state then ends by its own length.
    animator.SetBool(HandInstruction::Hold, false);
    h.Step();
    EXPECT_EQ(animator.currentStateName(), HandAnimation::ReleaseState);
    h.RunFor(HandAnimation::ReleaseLength + 2 * Frame);
    EXPECT_EQ(animator.currentStateName(), HandAnimation::IdleState);

    // Unlike Hold, the trigger needs no clearing: the tap state goes back to idle when its length
    // is over.
    animator.SetTrigger(HandInstruction::Click);
    h.Step();
    EXPECT_EQ(animator.currentStateName(), HandAnimation::TapState);
    h.RunFor(0.2f);
    EXPECT_LT(go.transform().localScale().x, 0.9f) << "the tap presses down";
    // 0.2 s of the tap have already run, so the rest plus two frames ends just past TapLength.
    h.RunFor(HandAnimation::TapLength - 0.2f + 2 * Frame);
    EXPECT_EQ(animator.currentStateName(), HandAnimation::IdleState);
}

}  // namespace
