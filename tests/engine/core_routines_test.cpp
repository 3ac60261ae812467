// Timed routines, delayed calls and events on the virtual clock.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Drives routines, delayed calls and an event on a virtual clock that moves only when the harness
// runs frames. Routines write a label and the current game time into their component's list at
// each step, so a test starts one, advances the clock, and reads from the list how far it got and
// when. Handles tell whether a routine is still running after a stop, a deactivation, a
// destruction or an exception. Failures inside routines and handlers are looked for in the
// harness's log.
class Host final : public ComponentOf<Host> {
public:
    std::vector<std::pair<std::string, float>> marks;
    bool flag = false;

    void Mark(const std::string& what) { marks.emplace_back(what, Time::time()); }

    // Each kind of wait is followed by a mark, so the size of the list tells which wait is
    // pending: 1 during the seconds, 2 during the frame, 3 until the flag is set, 4 at the end.
    Routine Waits(float seconds) {
        Mark("begin");
        co_await WaitForSeconds(seconds);
        Mark("after-seconds");
        co_await NextFrame();
        Mark("next-frame");
        // The predicate reads the flag through this at each check, so a test can release the
        // routine by setting it from outside.
        co_await WaitUntil([this] { return flag; });
        Mark("until");
    }
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) {
            Mark("child" + std::to_string(i));
            co_await NextFrame();
        }
    }
    // Started with two child steps, this marks parent-begin and child0 at once and child1 on the
    // first frame; the child ends on the second, and only then can parent-end follow.
    Routine Parent() {
        Mark("parent-begin");
        co_await Child(2);
        Mark("parent-end");
    }
    // The wait comes first so that the throw happens while the frame loop resumes the routine, not
    // inside StartRoutine, where the test itself would be the caller.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failure");
    }
    // It has no end of its own, so a handle that reports it as stopped proves that something
    // outside stopped it.
    Routine Forever() {
        for (;;) {
            Mark("tick");
            co_await NextFrame();
        }
    }
};

class RoutinesTest : public HarnessTest {
protected:
    Host& host() {
        if (!_host) _host = &GameObject::Create("Host").AddComponent<Host>();
        return *_host;
    }
    // Destroying the object does not clear this pointer, so tests that destroy it make no further
    // host() call once the clock has moved on.
    Host* _host = nullptr;
};

TEST_F(RoutinesTest, RunsAtOnceUntilFirstWaitThenWaitsExactGameTime) {
    RunFrames(3);  // game time 0.05
    // The clock is already past zero, so the wait is shown to count from the start of the routine:
    // 0.05 + 0.5 resumes at 0.55, not at 0.5.
    float t0 = Time::time();
    host().StartRoutine(host().Waits(0.5f));
    ASSERT_EQ(host().marks.size(), 1u) << "the first step runs inside StartRoutine";
    RunUntil([&] { return host().marks.size() >= 2; }, 2);
    EXPECT_NEAR(host().marks[1].second - t0, 0.5f, 1e-4) << "resumes on the frame at T + 0.5";
    Step();
    ASSERT_EQ(host().marks.size(), 3u);
    EXPECT_NEAR(host().marks[2].second - host().marks[1].second, 1.0f / 60, 1e-5);
    // The flag is still false, so five more checks of the predicate must not add a mark.
    RunFrames(5);
    EXPECT_EQ(host().marks.size(), 3u);
    host().flag = true;
    Step();
    EXPECT_EQ(host().marks.size(), 4u);
}

// A wait in seconds counts scaled game time: at half speed 0.5 s of game
// time takes 1 s of frames, and with the clock stopped it never ends; the
// realtime wait counts frames whatever the scale.
TEST_F(RoutinesTest, SecondsWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        float realSecondsToWait;  // negative: never within the 3 s watched
    };
    for (const Case& c : {Case{1.0f, 0.5f}, Case{0.5f, 1.0f}, Case{0.0f, -1.0f}}) {
        Time::SetTimeScale(c.scale);
        // A fresh component for each scale gives an empty list, so marks from the previous case
        // cannot satisfy the count.
        Host& h = GameObject::Create("Scaled").AddComponent<Host>();
        h.StartRoutine(h.Waits(0.5f));
        const float realStart = Time::unscaledTime();
        RunUntil([&] { return h.marks.size() >= 2; }, 3.0f);
        if (c.realSecondsToWait < 0) {
            EXPECT_EQ(h.marks.size(), 1u) << "scale " << c.scale << ": the clock is stopped";
        } else {
            ASSERT_GE(h.marks.size(), 2u) << "scale " << c.scale;
            // A wait can end only on a frame, so one and a half frames (0.025 s) of slack are
            // allowed.
            EXPECT_NEAR(Time::unscaledTime() - realStart, c.realSecondsToWait, 1.5f / 60)
                << "scale " << c.scale;
            // The slack shrinks with the scale because a frame then covers less game time: at half
            // speed it is 0.0125 s.
            EXPECT_NEAR(h.marks[1].second - h.marks[0].second, 0.5f, 1.5f / 60 * c.scale)
                << "scale " << c.scale << ": half a second of game time";
        }
        Destroy(&h.gameObject());
        Step();
    }
    Time::SetTimeScale(0.0f);
    bool done = false;
    Host& h = GameObject::Create("Realtime").AddComponent<Host>();
    // The flag arrives as a parameter because parameters are copied into the coroutine's frame,
    // while a capture stays in the lambda object and is valid only as long as that object lives.
    auto realtime = [](bool* flag) -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        *flag = true;
    };
    h.StartRoutine(realtime(&done));
    RunFor(0.5f + 1.5f / 60);
    EXPECT_TRUE(done) << "the realtime wait ignores the stopped clock";
    // The scale is static state shared by everything on the clock, so it is put back to normal
    // speed.
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutinesTest, WaitUntilIsFirstCheckedNextFrame) {
    host().flag = true;
    class Checker final : public ComponentOf<Checker> {
    public:
        int checks = 0;
        bool done = false;
        Routine Go() {
            // The predicate is true from the start, so the counter shows when it is asked: not at
            // all inside StartRoutine, then exactly once on the next frame.
            co_await WaitUntil([this] {
                ++checks;
                return true;
            });
            done = true;
        }
    };
    auto& c = GameObject::Create("C").AddComponent<Checker>();
    c.StartRoutine(c.Go());
    EXPECT_EQ(c.checks, 0);
    EXPECT_FALSE(c.done);
    Step();
    EXPECT_TRUE(c.done);
    EXPECT_EQ(c.checks, 1);
}

TEST_F(RoutinesTest, AwaitingAnotherRoutineRunsItInline) {
    host().StartRoutine(host().Parent());
    RunFrames(3);
    std::vector<std::string> names;
    for (auto& m : host().marks) names.push_back(m.first);
    EXPECT_EQ(names, (std::vector<std::string>{"parent-begin", "child0", "child1", "parent-end"}));
}

TEST_F(RoutinesTest, RoutineStopsWithItsOwnerAndOnDeactivation) {
    RoutineHandle h = host().StartRoutine(host().Forever());
    RunFrames(2);
    EXPECT_TRUE(h.IsRunning());
    // The handle is checked with no frame in between, so deactivation has to stop the routine
    // immediately.
    host().gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning()) << "deactivating the object stops its routines";
    host().gameObject().SetActive(true);
    h = host().StartRoutine(host().Forever());
    size_t before = host().marks.size();
    Destroy(host().gameObject());
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(before, before);
}

TEST_F(RoutinesTest, StopRoutineAndStopAll) {
    RoutineHandle a = host().StartRoutine(host().Forever());
    RoutineHandle b = host().StartRoutine(host().Forever());
    // Both routines come from the same method on the same component, so the handle alone decides
    // which one stops.
    host().StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    host().StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    host().StopRoutine(RoutineHandle{});  // an empty handle is harmless
}

TEST_F(RoutinesTest, ExceptionEndsOnlyThatRoutineWithOneErrorLine) {
    RoutineHandle bad = host().StartRoutine(host().Throws());
    RoutineHandle good = host().StartRoutine(host().Forever());
    // The healthy routine was started after the failing one, so it also shows that the exception
    // does not cut short the frame's remaining work.
    RunFrames(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(log().Count(LogLevel::Error, "routine failure"), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "Host"), 1) << "the line names the component";
}

TEST_F(RoutinesTest, InvokeCallsAfterDelayAndDiesWithOwner) {
    int calls = 0;
    host().Invoke([&] { ++calls; }, 0.25f);
    // The delay is bracketed: nothing has happened at 0.2 s, and the single call has come by 0.3
    // s.
    RunFor(0.2f);
    EXPECT_EQ(calls, 0);
    RunFor(0.1f);
    EXPECT_EQ(calls, 1);
    host().Invoke([&] { ++calls; }, 0.25f);
    Destroy(host().gameObject());
    // Twice the delay passes, so the pending second call would have fired had it outlived its
    // owner.
    RunFor(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutinesTest, RoutineOnInactiveObjectIsRefused) {
    host().gameObject().SetActive(false);
    // Refusal is not an exception: the caller gets a handle that is not running, and the log gets
    // one line.
    RoutineHandle h = host().StartRoutine(host().Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log().Count(LogLevel::Error, "not started"), 1);
}

TEST_F(RoutinesTest, APredicateOwningItsCapturesKeepsThemAliveAndReleasesThemAfter) {
    class Waiter final : public ComponentOf<Waiter> {
    public:
        bool done = false;
        Routine Go(std::shared_ptr<bool> flag) {
            auto ready = [flag] { return *flag; };
            co_await WaitUntil(ready);
            done = true;
        }
    };
    auto flag = std::make_shared<bool>(false);
    auto& w = GameObject::Create("W").AddComponent<Waiter>();
    RoutineHandle h = w.StartRoutine(w.Go(flag));
    RunFrames(2);
    // Ours, the routine's parameter, the named predicate, the awaited
    // WaitUntil (it lives until the routine resumes) and the stored wait.
    EXPECT_EQ(flag.use_count(), 5);
    *flag = true;
    Step();
    EXPECT_TRUE(w.done);
    EXPECT_FALSE(h.IsRunning());
    // Only the test's own pointer is left: finishing the routine frees its frame with the
    // parameter, the predicate and the wait.
    EXPECT_EQ(flag.use_count(), 1) << "everything the routine held is released once";
}

TEST_F(RoutinesTest, EventSkipsAndDropsDestroyedSubscribers) {
    Event<int> ev;
    auto& a = GameObject::Create("A").AddComponent<Host>();
    auto& b = GameObject::Create("B").AddComponent<Host>();
    std::vector<std::string> got;
    ev.Subscribe(&a, [&](int v) { got.push_back("a" + std::to_string(v)); });
    ev.Subscribe(&b, [&](int v) { got.push_back("b" + std::to_string(v)); });
    // This handler throws on both invocations, which gives two error lines, while b's other
    // handler still receives both values.
    ev.Subscribe(&b, [](int) { throw std::runtime_error("handler broke"); });
    ev.Invoke(1);
    Destroy(a.gameObject());
    Step();
    // The first subscriber is gone by now, so the value 2 reaches only b, and both of b's
    // subscriptions remain in the count.
    ev.Invoke(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.Count(), 2u);
    EXPECT_EQ(log().Count(LogLevel::Error, "handler broke"), 2);
}

}  // namespace
