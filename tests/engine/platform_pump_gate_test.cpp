// When a frame's event pump must ask the display server whatever its
// connection says: after a call on the window, after the device drew or
// showed a frame (both may leave events in a library's queue), and at the
// latest every Backstop frames; otherwise an idle frame may skip it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/platform/EventPumpGate.h"

using namespace engine;

namespace {

// A gate that has pumped once with no frames drawn, then idled this many frames.
EventPumpGate IdleGate(int skipped) {
    EventPumpGate gate;
    gate.Pumped(0);
    for (int i = 0; i < skipped; ++i) gate.Skipped();
    return gate;
}

TEST(EventPumpGateTest, AFreshGatePumpsAndAnIdleOneSkipsUntilTheBackstop) {
    EXPECT_TRUE(EventPumpGate{}.MustPump(0)) << "the first frame pumps";
    EventPumpGate gate = IdleGate(0);
    int skipped = 0;
    while (!gate.MustPump(0)) {
        gate.Skipped();
        ++skipped;
    }
    EXPECT_EQ(skipped, EventPumpGate::Backstop - 1) << "one pump in Backstop frames";
    gate.Pumped(0);
    EXPECT_FALSE(gate.MustPump(0)) << "the backstop starts again after a pump";
}

struct PumpCase {
    const char* name;
    std::function<void(EventPumpGate&, uint64_t& frames)> happen;
};

void PrintTo(const PumpCase& c, std::ostream* os) {
    *os << c.name;
}

class EventPumpGateCaseTest : public testing::TestWithParam<PumpCase> {};

TEST_P(EventPumpGateCaseTest, SomethingThatMayReadTheConnectionMakesTheNextFramePump) {
    for (int idle = 0; idle < EventPumpGate::Backstop - 1; ++idle) {
        EventPumpGate gate = IdleGate(idle);
        uint64_t frames = 0;
        ASSERT_FALSE(gate.MustPump(frames));
        GetParam().happen(gate, frames);
        EXPECT_TRUE(gate.MustPump(frames)) << "after " << idle << " idle frames";
        gate.Pumped(frames);
        EXPECT_FALSE(gate.MustPump(frames)) << "once is enough";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, EventPumpGateCaseTest,
    testing::Values(PumpCase{"WindowCall", [](EventPumpGate& g, uint64_t&) { g.Touch(); }},
                    PumpCase{"FrameDrawnOrShown", [](EventPumpGate&, uint64_t& f) { ++f; }}),
    [](const testing::TestParamInfo<PumpCase>& info) { return std::string(info.param.name); });

}  // namespace
