// When a window's renderer builds the frame: every tick while frames
// change, one tick in IdleStride once the screen is idle, and at once on a
// tick with a sign of change; a change with no sign shows within the stride.
// The last case checks that applied input moves the wake count the check
// reads.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/ChangeStamp.h"
#include "engine/core/GameObject.h"
#include "engine/core/WakeStamp.h"
#include "engine/input/Input.h"
#include "engine/render/IdleFrameCheck.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;
using Signs = IdleFrameCheck::Signs;

namespace {

// Drives the check as the renderer does, one tick at a time, with a screen
// whose frame changes only when told.
class IdleScreen {
public:
    // One tick; true when it built the frame.
    bool Tick(bool frameChanged = false) {
        const bool build = check.ShouldBuild(signs);
        if (build) {
            check.Built(frameChanged || _pending, signs);
            _pending = false;
        } else {
            _pending = _pending || frameChanged;
            check.Skipped(signs);
        }
        signs.exposed = false;
        return build;
    }
    // Ticks until the screen counts as idle.
    void Settle() {
        for (int i = 0; i < IdleFrameCheck::IdleTicks + 1; ++i) Tick();
        ASSERT_TRUE(check.idle());
    }
    // Builds among the next n ticks of an unchanged screen.
    int BuildsIn(int n) {
        int built = 0;
        for (int i = 0; i < n; ++i) built += Tick();
        return built;
    }

    IdleFrameCheck check;
    Signs signs;

private:
    bool _pending = false;  // a change made on a skipped tick, not yet built
};

TEST(IdleFrameCheckTest, AChangingScreenIsBuiltEveryTickAndAnIdleOneEveryStride) {
    IdleScreen s;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(s.Tick(true)) << "tick " << i;
    EXPECT_FALSE(s.check.idle());
    int built = 0;
    for (int i = 0; i < IdleFrameCheck::IdleTicks; ++i) built += s.Tick();
    EXPECT_EQ(built, IdleFrameCheck::IdleTicks) << "not idle before IdleTicks unchanged frames";
    EXPECT_TRUE(s.check.idle());
    EXPECT_EQ(s.BuildsIn(40 * IdleFrameCheck::IdleStride), 40);
}

TEST(IdleFrameCheckTest, AStrideSetForASlowLoopBuildsAnIdleScreenThatOften) {
    for (int stride : {1, 2, 6}) {
        SCOPED_TRACE(stride);
        IdleScreen s;
        s.check.SetStride(stride);
        s.Settle();
        EXPECT_EQ(s.BuildsIn(12 * stride), 12);
        // A change without a sign still shows within the stride.
        int late = 0;
        for (bool changed = true; !s.Tick(changed); changed = false) ++late;
        EXPECT_LT(late, stride);
    }
    IdleScreen s;
    s.check.SetStride(0);
    s.Settle();
    EXPECT_EQ(s.BuildsIn(5), 5) << "a stride under one builds every tick";
}

// Each sign of change builds the frame on the very tick it shows.
struct SignCase {
    const char* name;
    std::function<void(Signs&)> change;
};

void PrintTo(const SignCase& c, std::ostream* os) {
    *os << c.name;
}

class IdleFrameSignTest : public testing::TestWithParam<SignCase> {};

TEST_P(IdleFrameSignTest, ASignOfChangeBuildsTheFrameOnItsTick) {
    IdleScreen s;
    s.Settle();
    // Every phase of the stride: right after an idle build, and on the ticks between.
    for (int phase = 0; phase < IdleFrameCheck::IdleStride; ++phase) {
        while (!s.Tick()) {
        }
        for (int i = 0; i < phase; ++i) s.Tick();
        GetParam().change(s.signs);
        EXPECT_TRUE(s.Tick()) << "phase " << phase;
        EXPECT_TRUE(s.check.idle()) << "an unchanged frame keeps the screen idle";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signs, IdleFrameSignTest,
    testing::Values(SignCase{"Input", [](Signs& s) { ++s.wake; }},
                    SignCase{"SceneShape", [](Signs& s) { ++s.shape; }},
                    SignCase{"DevicePixels", [](Signs& s) { ++s.pixels; }},
                    SignCase{"NewDevice", [](Signs& s) { ++s.device; }},
                    SignCase{"WindowUncovered", [](Signs& s) { s.exposed = true; }}),
    [](const testing::TestParamInfo<SignCase>& info) { return std::string(info.param.name); });

TEST(IdleFrameCheckTest, AChangeWithoutASignShowsWithinTheStrideAndThenEveryTick) {
    for (int phase = 0; phase < IdleFrameCheck::IdleStride; ++phase) {
        IdleScreen s;
        s.Settle();
        while (!s.Tick()) {
        }
        for (int i = 0; i < phase; ++i) s.Tick();
        // A colour changes: no counter moves.
        int late = 0;
        for (bool changed = true; !s.Tick(changed); changed = false) ++late;
        EXPECT_LT(late, IdleFrameCheck::IdleStride) << "phase " << phase;
        EXPECT_FALSE(s.check.idle()) << "the frame that showed it was drawn";
        // The animation goes on: every frame is built again.
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(s.Tick(true));
    }
}

TEST(IdleFrameCheckTest, ItsOwnWorkOnATickIsNoSignForTheNext) {
    IdleScreen s;
    s.Settle();
    while (!s.Tick()) {
    }
    // Uploads made while the frame was built are in the signs it recorded after.
    const bool built = s.check.ShouldBuild(s.signs);
    ++s.signs.pixels;
    if (built)
        s.check.Built(false, s.signs);
    else
        s.check.Skipped(s.signs);
    EXPECT_FALSE(s.check.ShouldBuild(s.signs));
}

class WakeStampTest : public HarnessTest {};

TEST_F(WakeStampTest, AppliedInputMovesTheWakeCountAndAnIdleTickLeavesIt) {
    Step();
    uint64_t before = WakeStamp::Current();
    const uint64_t shape = ChangeStamp::Current();
    Step();
    Step();
    EXPECT_EQ(WakeStamp::Current(), before) << "no input, no wake";
    EXPECT_EQ(ChangeStamp::Current(), shape) << "an empty scene's tick changes no shape";
    Input::SimulateMouseMove({10, 10});
    Step();
    EXPECT_GT(WakeStamp::Current(), before) << "a moving pointer";
    before = WakeStamp::Current();
    Input::SimulateMouseDown({10, 10});
    Step();
    EXPECT_GT(WakeStamp::Current(), before) << "a press";
}

}  // namespace
