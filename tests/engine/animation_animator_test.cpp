// Animator tracks on child objects, states that leave unanimated properties
// alone, and animation events nobody handles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// A mascot: root "Mascot" > "Body" (at (1, 0)) > "Head" (at (0, 1)).
class AnimatorTracksTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        root = &GameObject::Create("Mascot");
        body = &GameObject::Create("Body", &root->transform());
        // Body and Head rest away from zero, so a track that replaced a child's position, instead
        // of adding to it, would show in the results.
        body->transform().SetLocalPosition({1, 0, 0});
        head = &GameObject::Create("Head", &body->transform());
        head->transform().SetLocalPosition({0, 1, 0});
    }
    // Puts an animator with this single state on the root, so track paths such as "Body/Head" are
    // followed from there. The state is taken by value: the caller's own copy stays as it was.
    Animator& Play(AnimationState state) {
        auto c = std::make_shared<AnimatorController>();
        c->states = {std::move(state)};
        return root->AddComponent<Animator>(c);
    }
    GameObject *root = nullptr, *body = nullptr, *head = nullptr;
};

TEST_F(AnimatorTracksTest, ChildTracksDriveChildrenWhileTheRootIsTweened) {
    AnimationState wave{"Wave", 1.0f, true};
    AnimationTrack headTrack{"Body/Head"};
    headTrack.rotation = {{0, 0}, {0.5f, 30}, {1, 0}};
    AnimationTrack bodyTrack{"Body"};
    // Position keys are offsets from where the child rests: Body at (1, 0) with the middle key
    // reaches (1, 0.5).
    bodyTrack.position = {{0, {0, 0, 0}}, {0.5f, {0, 0.5f, 0}}, {1, {0, 0, 0}}};
    wave.tracks = {headTrack, bodyTrack};
    Play(wave);
    // The state has no keys for the root itself, which leaves the root's position to the tween.
    Tweens::MoveX(root->transform(), 5, 0.5f).SetEase(Ease::Linear);

    // Stops at the middle keys, where both tracks are at their peak and the tween has just ended.
    RunFor(0.5f);
    EXPECT_NEAR(root->transform().position().x, 5, 1e-4) << "the tween owns the root";
    EXPECT_NEAR(head->transform().localEulerAngles().z, 30, 0.5f);
    EXPECT_NEAR(head->transform().localPosition().y, 1, 1e-5) << "unanimated: left alone";
    EXPECT_NEAR(body->transform().localPosition().x, 1, 1e-5) << "offset from the child's pose";
    // Body rises half a unit in half a second, so 0.02 allows for a clock about 0.02 seconds off
    // the key.
    EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// A state with keys for some properties only; the others are set by code
// after the animator woke and must stay as code left them.
struct PartialCase {
    const char* name;
    // Fills in the keys of an otherwise empty state; the two flags below say which of the root's
    // properties should then differ from what code set.
    std::function<void(AnimationState&)> keys;
    bool scaleAnimated, rotationAnimated;
};

class AnimatorPartialTest : public AnimatorTracksTest,
                            public testing::WithParamInterface<PartialCase> {};

TEST_P(AnimatorPartialTest, LeavesWhatItDoesNotAnimateAlone) {
    const PartialCase& c = GetParam();
    AnimationState state{"State", 0.5f, true};
    c.keys(state);
    Play(state);
    root->transform().SetLocalPosition({3, 4, 0});
    root->transform().SetLocalEulerAngles({0, 0, 10});
    root->transform().SetLocalScale({2, 2, 1});
    Tweens::LocalMoveX(root->transform(), 6, 0.3f);
    // Longer than the tween's 0.3 seconds, so x has arrived at 6, yet short of the state's 0.5, so
    // the keys are still away from their starting values.
    RunFor(0.4f);
    EXPECT_NEAR(root->transform().localPosition().x, 6, 1e-4) << "position follows the tween";
    EXPECT_NEAR(root->transform().localPosition().y, 4, 1e-5);
    // Comparing two truth values tests both directions: an animated scale must have left 2, and
    // one without keys must still be 2. The rotation is checked the same way against 10 degrees.
    EXPECT_EQ(std::fabs(root->transform().localScale().x - 2) > 1e-3f, c.scaleAnimated);
    EXPECT_EQ(std::fabs(root->transform().localEulerAngles().z - 10) > 1e-3f, c.rotationAnimated);
}

INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorPartialTest,
    testing::Values(PartialCase{"ScaleOnly",
                                [](AnimationState& s) {
                                    s.scale = {{0, {1, 1, 1}}, {0.5f, {1.5f, 1.5f, 1}}};
                                },
                                true, false},
                    PartialCase{"RotationOnly",
                                [](AnimationState& s) {
                                    s.rotation = {{0, 0}, {0.5f, 90}};
                                },
                                false, true},
                    PartialCase{"ChildOnly",
                                [](AnimationState& s) {
                                    // These keys move and scale Body only. The root has the same
                                    // kinds of property, and none of them may pick up the child's
                                    // values.
                                    AnimationTrack t{"Body"};
                                    t.scale = {{0, {1, 1, 1}}, {0.5f, {3, 3, 1}}};
                                    t.position = {{0, {0, 0, 0}}, {0.5f, {0, 2, 0}}};
                                    s.tracks = {t};
                                },
                                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTracksTest, AMissingChildIsReportedOnceAndTheRestStillPlays) {
    AnimationState state{"State", 0.5f, true};
    AnimationTrack missing{"Body/Tail"};
    missing.rotation = {{0, 0}, {0.5f, 45}};
    AnimationTrack present{"Body/Head"};
    present.rotation = {{0, 0}, {0.5f, 45}};
    // The missing track comes first, so a failed lookup that ended the list would leave the head
    // still and fail the last check.
    state.tracks = {missing, present};
    Play(state);
    RunFor(1.2f);  // two loops and more
    // Exactly one line, although the state goes through more than two loops: the report must not
    // come back with each frame or loop.
    EXPECT_EQ(log().Count(LogLevel::Error, "no child 'Body/Tail'"), 1);
    EXPECT_GT(head->transform().localEulerAngles().z, 1.0f);
}

class Footsteps final : public ComponentOf<Footsteps> {
public:
    int steps = 0;
    bool HandleMessage(std::string_view op) override {
        // False tells the sender that this component does not handle the event. With no other
        // taker, that is what leads to the error in the test below.
        if (op != "Step") return false;
        ++steps;
        return true;
    }
};

TEST_F(AnimatorTracksTest, AnEventNobodyHandlesLogsOneLine) {
    auto& feet = root->AddComponent<Footsteps>();
    AnimationState walk{"Walk", 0.25f, true};
    // Both events lie inside the 0.25 second loop, so in one second each comes up about four
    // times.
    walk.events = {{0.1f, "Step"}, {0.2f, "Stomp"}};
    Play(walk);
    RunFor(1.0f);  // four loops
    // Three rather than four leaves room for where the frames fall at the end of the run.
    EXPECT_GE(feet.steps, 3) << "the handled event fires every loop";
    // The total comes first, then the text: together they show that the one error is about "Stomp"
    // and that "Step" caused none.
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(
        log().Count(LogLevel::Error, "no component handles the event 'Stomp' of state 'Walk'"), 1);
}

// An animator whose pose steps at a lower rate against the same state played
// every frame: its clock, events and transitions keep the frame's pace, and
// on each frame it writes, its pose is the every-frame pose.
TEST_F(AnimatorTracksTest, ASteppedPoseReachesTheSamePosesOnTheFramesItWrites) {
    auto c = std::make_shared<AnimatorController>();
    AnimationState sway{"Sway", 0.5f, true};
    sway.position = {{0, {0, 0, 0}}, {0.25f, {0, 1, 0}}, {0.5f, {0, 0, 0}}};
    sway.events = {{0.1f, "Step"}};
    AnimationTrack headTrack{"Body/Head"};
    headTrack.rotation = {{0, 0}, {0.5f, 40}};
    sway.tracks = {headTrack};
    // Does not loop, so after 0.3 seconds it stays at its last key, a height of 2.
    AnimationState hop{"Hop", 0.3f, false};
    hop.position = {{0, {0, 0, 0}}, {0.3f, {0, 2, 0}}};
    c->states = {sway, hop};
    c->transitions = {{.from = "Sway", .to = "Hop", .trigger = "Hop"}};

    GameObject& other = GameObject::Create("Other");
    GameObject& otherBody = GameObject::Create("Body", &other.transform());
    GameObject& otherHead = GameObject::Create("Head", &otherBody.transform());
    // Both animators share one controller, so any difference between them comes from the pose
    // interval and not from the keys.
    auto& every = other.AddComponent<Animator>(c);
    auto& everyFeet = other.AddComponent<Footsteps>();
    auto& stepped = root->AddComponent<Animator>(c);
    stepped.poseInterval = Animator::ShowOnlyStep;
    auto& steppedFeet = root->AddComponent<Footsteps>();

    int writes = 0, frames = 0;
    // Taken before the first step, so that a change on the very first frame counts as a write too.
    float lastY = root->transform().localPosition().y;
    float lastZ = head->transform().localEulerAngles().z;
    for (; frames < 90; ++frames) {
        // Both triggers are set before the same step, so the two animators can change state on the
        // same frame.
        if (frames == 60) {
            every.SetTrigger("Hop");
            stepped.SetTrigger("Hop");
        }
        Step();
        // These hold on every frame, even where the stepped pose is not written. They are
        // assertions because once the clocks part, later comparisons mean nothing.
        ASSERT_EQ(stepped.currentStateName(), every.currentStateName()) << "frame " << frames;
        ASSERT_FLOAT_EQ(stepped.currentStateTime(), every.currentStateTime());
        ASSERT_EQ(steppedFeet.steps, everyFeet.steps) << "events keep the frame's pace";
        const float y = root->transform().localPosition().y;
        const float z = head->transform().localEulerAngles().z;
        // A write is recognised by a changed value. The exact comparison is intended: a pose that
        // was not written keeps the very same numbers.
        if (y != lastY || z != lastZ) {
            ++writes;
            EXPECT_FLOAT_EQ(y, other.transform().localPosition().y) << "frame " << frames;
            EXPECT_NEAR(z, otherHead.transform().localEulerAngles().z, 1e-4f) << "frame " << frames;
        }
        lastY = y, lastZ = z;
    }
    EXPECT_GE(writes, 40) << "the pose moves at about 30 steps a second";
    EXPECT_LE(writes, 50) << "and not on every frame";
    // Shows that events did fire, as two counters left at zero would also have agreed.
    EXPECT_GE(everyFeet.steps, 2);
    EXPECT_EQ(stepped.currentStateName(), "Hop");
    // The loop compares poses only on frames where something changed, so it would not notice a hop
    // that stopped at its last step short of 2.
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, 2) << "the end pose of a state is exact";
}

}  // namespace
