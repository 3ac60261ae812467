// Tweens and sequences on the virtual clock.
#include <gtest/gtest.h>

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Runs tweens and sequences on a target transform by stepping harness frames, then compares the
// transform, the callbacks and the clock with values worked out by hand. The target is made on
// first use and shared by the whole test, so loops put it back to a known start before the next
// tween. Callbacks write to locals of the test body through references, which is why the tests
// step past the end of a tween before reading them. Checks use exact equality where a tween must
// land on its end value, and a tolerance where frame timing decides the value.
class TweensTest : public HarnessTest {
protected:
    // Creates the target on the first call and returns the same one afterwards. A test that
    // destroys the object has to null _t as well, or the next call would hand out a dangling
    // reference.
    Transform& obj() {
        if (!_t) _t = &GameObject::Create("Target").transform();
        return *_t;
    }
    Transform* _t = nullptr;
};

TEST_F(TweensTest, MoveEndsExactlyAtDurationWithDefaultEase) {
    float completedAt = -1;
    float t0 = Time::time();
    Tweens::Move(obj(), {4, 0, 0}, 0.5f).OnComplete([&] { completedAt = Time::time(); });
    RunFor(0.25f);
    float x = obj().position().x;
    // Half of the 0.5 s has passed, and OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, so x should be
    // near 3. A linear tween would be near 2, which the next check rules out.
    EXPECT_NEAR(x, 4 * Evaluate(Ease::OutQuad, 0.5f), 0.05f) << "OutQuad is the default";
    EXPECT_GT(x, 2.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(obj().position().x, 4);
    EXPECT_NEAR(completedAt - t0, 0.5f, 1e-4)
        << "made at game time T, it ends on the frame at T + 0.5";
}

TEST_F(TweensTest, MovesEndExactlyOnTheirTargetFromAnyStart) {
    // a + (b - a) * 1 is a rounding step off b for such starts.
    const float starts[] = {-4.99999952f, 0.1f, 1e-7f, 123.456f, -0.3f};
    for (float start : starts) {
        obj().SetPosition({start, start, 0});
        const Vector3 target{-5.0f, 0.7f, 0};
        // The 0.4 s run outlasts this 0.3 s tween, so it has ended before the next start position
        // is set and two moves do not fight over the target.
        Tweens::Move(obj(), target, 0.3f).SetEase(Ease::OutBack);
        RunFor(0.4f);
        // Plain equality is intended: EXPECT_FLOAT_EQ accepts a few rounding steps, which is the
        // very difference this test looks for.
        EXPECT_EQ(obj().position().x, target.x) << "from " << start;
        EXPECT_EQ(obj().position().y, target.y) << "from " << start;
    }
}

TEST_F(TweensTest, PunchEndsWhereItStartedForEveryVibrato) {
    for (int vibrato : {1, 2, 10}) {
        obj().SetLocalPosition({1, 2, 0});
        obj().SetLocalScale({1, 1, 1});
        Tweens::PunchPosition(obj(), {0.2f, 0, 0}, 0.75f, vibrato, 1);
        Tweens::PunchScale(obj(), {0.2f, 0.2f, 0.2f}, 0.5f, vibrato, 1);
        float maxDx = 0;
        for (int i = 0; i < 60; ++i) {
            Step();
            // Takes the largest offset to either side of the starting x of 1, so the bounds below
            // hold for swings in both directions.
            maxDx = std::max(maxDx, std::fabs(obj().localPosition().x - 1));
        }
        EXPECT_GT(maxDx, 0.05f) << "it shakes (vibrato " << vibrato << ")";
        EXPECT_LE(maxDx, 0.2f + 1e-4f);
        EXPECT_EQ(obj().localPosition(), (Vector3{1, 2, 0})) << "vibrato " << vibrato;
        EXPECT_EQ(obj().localScale(), (Vector3{1, 1, 1}));
    }
}

// A punch sampled every frame: how many times it swings out (the offset
// leaving the start by a visible amount, to either side), how far below the
// start it goes, and where it ends.
struct PunchCase {
    const char* name;
    // True punches the local scale, false the local position.
    bool scale;
    float duration;
    int vibrato;
    float elasticity;
    int minSwings;
    // Chooses the check on the lowest offset: below -0.03 when true, no lower than rounding error
    // when false.
    bool crossesStart;
};

class PunchSwingTest : public TweensTest, public testing::WithParamInterface<PunchCase> {};

TEST_P(PunchSwingTest, BouncesAroundTheStartAndEndsOnIt) {
    const PunchCase& c = GetParam();
    obj().SetLocalPosition({1, 2, 0});
    obj().SetLocalScale({1, 1, 1});
    if (c.scale)
        Tweens::PunchScale(obj(), {0.2f, 0.2f, 0.2f}, c.duration, c.vibrato, c.elasticity);
    else
        Tweens::PunchPosition(obj(), {0.2f, 0, 0}, c.duration, c.vibrato, c.elasticity);
    // Position and scale both start with x = 1, so subtracting 1 gives the offset in either mode.
    auto offset = [&] { return c.scale ? obj().localScale().x - 1 : obj().localPosition().x - 1; };
    int swings = 0, side = 0;
    float lowest = 0, highest = 0;
    for (float t = 0; t < c.duration + 0.1f; t += 1.0f / 60) {
        Step();
        float d = offset();
        lowest = std::min(lowest, d), highest = std::max(highest, d);
        int now = d > 0.01f ? 1 : d < -0.01f ? -1 : 0;
        // Counts a swing on leaving the 0.01 band around the start or on changing sides. Offsets
        // 0.05, 0.15, 0.004, 0.06 give sides 1, 1, 0, 1 and so two swings. Falling back to 0 is
        // what lets the inelastic case count two swings on the same side.
        if (now != 0 && now != side) ++swings;
        side = now;
    }
    EXPECT_GE(swings, c.minSwings);
    EXPECT_GT(highest, 0.1f) << "the first swing is a visible part of the punch";
    EXPECT_LE(highest, 0.2f + 1e-4f);
    if (c.crossesStart)
        EXPECT_LT(lowest, -0.03f) << "elastic: it swings back past the start";
    else
        EXPECT_GE(lowest, -1e-4f) << "no elasticity: it never goes past the start";
    EXPECT_EQ(obj().localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(obj().localScale(), (Vector3{1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Tweens, PunchSwingTest,
                         testing::Values(PunchCase{"ScaleBounce", true, 0.5f, 2, 1, 3, true},
                                         PunchCase{"PositionShake", false, 0.75f, 10, 1, 8, true},
                                         PunchCase{"Stiff", true, 0.5f, 2, 0, 2, false},
                                         PunchCase{"NoVibrato", false, 0.5f, 0, 1, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, SequenceAppendJoinCallbacksAndCompletion) {
    auto& other = GameObject::Create("Other").transform();
    std::vector<std::string> events;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(obj(), 1, 0.5f));
    s.Join(Tweens::MoveY(other, 2, 0.5f));
    s.AppendCallback([&] { events.push_back("callback@" + std::to_string(obj().position().x)); });
    s.Append(Tweens::MoveX(obj(), 3, 0.5f));
    s.OnComplete([&] { events.push_back("complete"); });
    // The joined move shares the span 0 to 0.5 with the first one, the callback takes no time at
    // 0.5, and the last move fills 0.5 to 1.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    RunFor(0.25f);
    EXPECT_GT(other.position().y, 0) << "the joined tween runs with the appended one";
    EXPECT_GT(obj().position().x, 0);
    RunFor(0.3f);
    ASSERT_EQ(events.size(), 1u);
    // The text shows that the first move had written its end value before the callback ran, and
    // that the second had not yet moved x.
    EXPECT_EQ(events[0], "callback@1.000000");
    EXPECT_FLOAT_EQ(other.position().y, 2);
    RunFor(0.5f);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_FLOAT_EQ(obj().position().x, 3);
}

TEST_F(TweensTest, TweenDiesWithItsTargetWithoutCompleting) {
    bool completed = false;
    Tweens::Move(obj(), {1, 1, 0}, 0.5f).OnComplete([&] { completed = true; });
    Step();
    Destroy(obj().gameObject());
    // The object is gone, so the cached pointer must not be used again.
    _t = nullptr;
    RunFor(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweensTest, CallbackExceptionIsLoggedAndTheSequenceGoesOn) {
    bool completed = false;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([] { throw std::runtime_error("callback broke"); });
    s.Append(Tweens::MoveX(obj(), 1, 0.1f));
    s.OnComplete([&] { completed = true; });
    RunFor(0.3f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(log().Count(LogLevel::Error, "callback broke"), 1);
}

TEST_F(TweensTest, DelayLoopsYoyoKillAndComplete) {
    Tween t = Tweens::MoveX(obj(), 1, 0.2f);
    // The delay covers 0 to 0.1 s, the way out 0.1 to 0.3 and the way back 0.3 to 0.5. The three
    // runs below stop at 0.1, 0.3 and 0.55 s.
    t.SetDelay(0.1f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(obj().position().x, 0) << "still in its delay";
    RunFor(0.2f);
    EXPECT_NEAR(obj().position().x, 1, 0.1f);
    RunFor(0.25f);
    EXPECT_NEAR(obj().position().x, 0, 1e-5) << "yoyo comes back";
    Tween k = Tweens::MoveX(obj(), 5, 1);
    bool done = false;
    k.OnComplete([&] { done = true; });
    // Killing with true jumps to the end value and runs OnComplete within the call, as no frame is
    // stepped before the checks.
    k.Kill(true);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(obj().position().x, 5);
}

// A stepped tween beside one that writes every frame: on the frames it
// writes it is where the other is, it writes about 30 times a second, its
// updates, completion and end are those of the other.
TEST_F(TweensTest, ASteppedTweenWritesTheSameValuesOnTheFramesItWrites) {
    Transform& every = GameObject::Create("Every").transform();
    Transform& stepped = obj();
    int everyUpdates = 0, steppedUpdates = 0;
    long everyDone = -1, steppedDone = -1;
    Tweens::Move(every, {6, 3, 0}, 1.0f)
        .SetEase(Ease::InOutSine)
        .OnUpdate([&] { ++everyUpdates; })
        .OnComplete([&] { everyDone = Time::frameCount(); });
    Tweens::Move(stepped, {6, 3, 0}, 1.0f)
        .SetEase(Ease::InOutSine)
        .SetStepInterval(1.0f / 30)
        .OnUpdate([&] { ++steppedUpdates; })
        .OnComplete([&] { steppedDone = Time::frameCount(); });
    int writes = 0;
    Vector3 last = stepped.position();
    for (int frame = 0; frame < 75; ++frame) {
        Step();
        const Vector3 now = stepped.position();
        // A write is seen as a change of position, so frames on which the stepped tween holds its
        // value are skipped and not compared.
        if (now.x != last.x || now.y != last.y) {
            ++writes;
            EXPECT_FLOAT_EQ(now.x, every.position().x) << "frame " << frame;
            EXPECT_FLOAT_EQ(now.y, every.position().y) << "frame " << frame;
        }
        last = now;
    }
    // One second at 1/30 s a step is 30 writes, with three either way for how steps fall on
    // frames.
    EXPECT_GE(writes, 27) << "the value moves at about 30 steps a second";
    EXPECT_LE(writes, 33) << "and not on every frame";
    EXPECT_EQ(steppedUpdates, everyUpdates);
    EXPECT_GT(everyDone, 0);
    EXPECT_EQ(steppedDone, everyDone) << "it ends on the same frame";
    EXPECT_EQ(stepped.position().x, 6) << "and exactly on its end";
    EXPECT_EQ(stepped.position().y, 3);
}

TEST_F(TweensTest, EaseTableEndsAtZeroAndOne) {
    // Walks the enum by its integer values, so a new ease placed between Linear and InOutBounce is
    // checked too.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "OutBack overshoots";
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "InBack backs up first";
}

}  // namespace
