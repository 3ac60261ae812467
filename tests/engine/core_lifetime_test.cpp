// Object lifetime as game code sees it: refs and lookups agree on what is
// absent, engine checks fire on misuse, deferred callbacks die with their
// owners, clones are named, and asset keys match exactly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Assets.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// A minimal component for the tests to attach, look up and own things with. It does nothing by
// itself, so whatever a test observes comes from the engine's handling of it.
class Part final : public ComponentOf<Part> {
public:
    int ticks = 0;
    // Count() writes through this without a null test, so it must be set before the routine first
    // runs, and the int it points to must outlive the routine.
    int* counter = nullptr;
    // It has no end of its own: it adds one, sleeps until the next frame and repeats, so the
    // counter shows how often the routine was resumed. The coroutine keeps using this component's
    // members, so it must not be resumed once the component is gone.
    Routine Count() {
        for (;;) {
            ++*counter;
            co_await NextFrame();
        }
    }
};

class LifetimeTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // With the throwing handler a failed check arrives as a CheckFailure that a test can
        // catch. The default handler aborts the process, as the death test below shows.
        _previous = SetCheckHandler(ThrowingCheckHandler);
    }
    void TearDown() override {
        // The old handler goes back first, undoing SetUp in reverse, so the throwing one does not
        // stay set for later tests in this process.
        SetCheckHandler(_previous);
        HarnessTest::TearDown();
    }
    CheckHandler _previous = nullptr;
    std::vector<std::string> calls;  // outlives the engine: teardown still calls OnDisable
};

// ------------------------------------------------------------ absent

// What is destroyed this frame, and whether the parent's refs and lookups see
// it. In every case the object still exists until the end of the frame.
struct AbsentCase {
    const char* name;
    std::function<void(GameObject& parent, GameObject& child)> destroy;
    // Expected answers, the same right after the call and one frame later. A destroyed object
    // takes its component with it, but childPartGone can be true while childGone is false, when
    // just the component was destroyed.
    bool parentGone, childGone, childPartGone;
};

class AbsentThisFrameTest : public LifetimeTest, public testing::WithParamInterface<AbsentCase> {};

// Both objects carry a Part and are watched through refs of several types. After one kind of
// destruction, the refs and the lookups must give the same answer.
TEST_P(AbsentThisFrameTest, RefsAndGetComponentGiveOneAnswer) {
    const AbsentCase& c = GetParam();
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    parent.AddComponent<Part>();
    Part& childPart = child.AddComponent<Part>();
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Transform> childTransform(child.transform());
    Ref<Part> childPartRef(childPart);
    // A ref to the base class made from a ref to the derived one must follow the same component,
    // so it is expected to turn empty together with childPartRef.
    Ref<Component> asBase(childPartRef);
    const size_t objects = Engine::objectCount();

    c.destroy(parent, child);

    EXPECT_EQ(!parentRef, c.parentGone);
    EXPECT_EQ(!childRef, c.childGone);
    EXPECT_EQ(!childTransform, c.childGone);
    EXPECT_EQ(!childPartRef, c.childPartGone);
    EXPECT_EQ(!asBase, c.childPartGone);
    // Calling through the plain reference is still valid here, since the object stays in memory
    // until the frame ends.
    EXPECT_EQ(child.GetComponent<Part>() == nullptr, c.childPartGone)
        << "GetComponent agrees with the ref";
    EXPECT_EQ(child.GetComponents<Part>().empty(), c.childPartGone);
    // The parent has a Part of its own, which still answers when just the child or its component
    // is destroyed. The lookup therefore comes back null only if the parent itself is gone.
    EXPECT_EQ(parent.GetComponentInChildren<Part>() == nullptr, c.parentGone);
    EXPECT_EQ(Engine::objectCount(), objects) << "nothing is freed before the end of the frame";

    // After this step the destroyed objects may be freed, so from here on the test asks the refs
    // and no longer touches child or parent.
    Step();
    EXPECT_EQ(!parentRef, c.parentGone) << "and the answer stays the same after the frame";
    EXPECT_EQ(!childRef, c.childGone);
    EXPECT_EQ(!childPartRef, c.childPartGone);
}

// The flags read parent, child, child's component. Destroying the parent takes its child along,
// hence three times true. The "later" case asks for destruction after 5 seconds, far beyond the
// single step the test runs, so nothing may read as gone. The last lambda turns the case name into
// the test's suffix, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lifetime, AbsentThisFrameTest,
    testing::Values(
        AbsentCase{"parent", [](GameObject& p, GameObject&) { Destroy(p); }, true, true, true},
        AbsentCase{"child", [](GameObject&, GameObject& ch) { Destroy(ch); }, false, true, true},
        AbsentCase{"component",
                   [](GameObject&, GameObject& ch) { Destroy(ch.GetComponent<Part>()); }, false,
                   false, true},
        AbsentCase{"later", [](GameObject& p, GameObject&) { Destroy(&p, 5.0f); }, false, false,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ checks

struct CheckCase {
    const char* name;
    std::function<void()> misuse;
    const char* fragment;  // what the message must name
};

class CheckFiresTest : public LifetimeTest, public testing::WithParamInterface<CheckCase> {};

// Runs one misuse and expects it to leave by exception. Returning normally counts as a failure,
// because the check did not fire.
TEST_P(CheckFiresTest, WithAMessageNamingTheFault) {
    const CheckCase& c = GetParam();
    try {
        c.misuse();
        ADD_FAILURE() << "no check fired";
    } catch (const CheckFailure& f) {
        EXPECT_NE(std::string(f.what()).find(c.fragment), std::string::npos) << f.what();
    }
    // The failed check must also be logged, exactly once, besides being thrown.
    EXPECT_EQ(log().Count(LogLevel::Error, "Check failed: "), 1);
}

// The index cases sit just outside the valid range: child 1 of a parent with one child, child -1,
// and layer 32 where 31 is the highest. An unknown layer name becomes -1, which SetLayer must then
// reject.
INSTANTIATE_TEST_SUITE_P(
    Lifetime, CheckFiresTest,
    testing::Values(
        CheckCase{"EmptyRef", [] { (void)Ref<GameObject>()->name(); }, "test `if (ref)`"},
        CheckCase{"RefDestroyedThisFrame",
                  [] {
                      GameObject& g = GameObject::Create("Gone");
                      Ref<Part> part(g.AddComponent<Part>());
                      // The object is still in memory at the next line, so a plain pointer would
                      // work there. The ref must refuse all the same, because the object already
                      // counts as destroyed.
                      Destroy(g);
                      part->ticks = 1;
                  },
                  "Ref<(anonymous namespace)::Part>"},
        CheckCase{"ChildIndex",
                  [] {
                      GameObject& g = GameObject::Create("Box");
                      GameObject::Create("Only", &g.transform());
                      (void)g.transform().GetChild(1);
                  },
                  "GetChild(1) on 'Box': it has 1 children"},
        CheckCase{"NegativeChildIndex",
                  [] { (void)GameObject::Create("Box").transform().GetChild(-1); },
                  "test childCount() first"},
        CheckCase{"LayerTooHigh", [] { GameObject::Create("L").SetLayer(32); }, "layers are 0-31"},
        CheckCase{"LayerUnknownName",
                  [] { GameObject::Create("L").SetLayer(LayerMask::NameToLayer("Nope")); },
                  "SetLayer(-1) on 'L'"},
        CheckCase{"LayerName", [] { LayerMask::SetLayerName(40, "Far"); }, "layers are 0-31"},
        CheckCase{"DetachedComponent",
                  [] {
                      // A component built on the stack belongs to no game object, so it has no
                      // name to give. The exception unwinds the lambda and destroys it normally.
                      Part loose;
                      (void)loose.name();
                  },
                  "create components with GameObject::AddComponent"}),
    [](const auto& info) { return std::string(info.param.name); });

class Nester final : public ComponentOf<Nester> {
public:
    // Asks for a whole frame while the engine is in the middle of one.
    void Update() override { Engine::Tick(0.01f); }
};

TEST_F(LifetimeTest, ATickInsideAFrameFailsItsCheck) {
    GameObject::Create("Nester").AddComponent<Nester>();
    // The check throws inside Update, and there is no try here: an exception that got as far as
    // this line would fail the test, so the step has to return normally.
    Step();
    EXPECT_EQ(
        log().Count(LogLevel::Error, "Check failed: Engine::Tick was called from inside a frame"),
        1);
    EXPECT_EQ(Time::frameCount(), 1) << "the nested frame never ran";
}

// A plain TEST without the fixture, so the throwing handler is not installed and the default one
// is what gets tested. The "threadsafe" style runs the statement in a freshly started copy of the
// test program, not in a bare fork.
TEST(CheckDeathTest, StaysOnInThisBuildAndAbortsByDefault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)Ref<GameObject>()->name(), "Check failed: a Ref<engine::GameObject>");
}

// ------------------------------------------------------------ owned callbacks

// A deferred callback of each kind, owned by `owner`, counting into `runs`.
struct OwnedCase {
    const char* name;
    // The callbacks keep a reference to runs, a local of the test's loop body, so whatever is
    // scheduled must be over before that round ends.
    std::function<void(Component& owner, Transform& target, int& runs)> schedule;
};

class OwnedCallbackTest : public LifetimeTest, public testing::WithParamInterface<OwnedCase> {};

// The target lives on in both rounds, so a callback that stays silent in the second does so
// because of its owner alone.
TEST_P(OwnedCallbackTest, RunsWhileItsOwnerLivesAndNeverAfter) {
    for (bool destroyOwner : {false, true}) {
        SCOPED_TRACE(destroyOwner ? "owner destroyed" : "owner alive");
        Part& owner = GameObject::Create("Owner").AddComponent<Part>();
        Transform& target = GameObject::Create("Target").transform();
        int runs = 0;
        GetParam().schedule(owner, target, runs);
        // Destroyed in the same frame as the scheduling, before any time has passed, so even one
        // run would be a run after the owner's death.
        if (destroyOwner) Destroy(owner.gameObject());
        // One second outlasts the cases below: the longest take 0.3 seconds, such as the 0.1 delay
        // plus the 0.2 move. In the first round each callback has had its chance, and in the
        // second a late one would show up.
        RunFor(1.0f);
        if (destroyOwner)
            EXPECT_EQ(runs, 0);
        else
            EXPECT_GT(runs, 0);
        // Dropping a callback because its owner died is normal and must not be reported as an
        // error.
        EXPECT_EQ(log().Count(LogLevel::Error), 0);
    }
}

// The cases name the owner in different places: beside the callback, on the tween through
// SetOwner, on the sequence, or as the component that Invoke is called on. The test asks for more
// than zero runs and not for exactly one, since OnUpdate can run in many frames and SequenceOwner
// counts twice.
INSTANTIATE_TEST_SUITE_P(
    Lifetime, OwnedCallbackTest,
    testing::Values(
        OwnedCase{"OnComplete",
                  [](Component& o, Transform& t, int& n) {
                      Tweens::MoveX(t, 1, 0.2f).OnComplete(&o, [&n] { ++n; });
                  }},
        OwnedCase{"OnStart",
                  [](Component& o, Transform& t, int& n) {
                      Tweens::MoveX(t, 1, 0.2f).SetDelay(0.1f).OnStart(&o, [&n] { ++n; });
                  }},
        OwnedCase{"OnUpdate",
                  [](Component& o, Transform& t, int& n) {
                      Tweens::MoveX(t, 1, 0.2f).OnUpdate(&o, [&n] { ++n; });
                  }},
        OwnedCase{"OnKill", [](Component& o, Transform& t,
                               int& n) { Tweens::MoveX(t, 1, 0.2f).OnKill(&o, [&n] { ++n; }); }},
        OwnedCase{"SetOwner",
                  [](Component& o, Transform& t, int& n) {
                      // Here OnComplete is given no owner, so the one set on the tween has to
                      // cover it.
                      Tweens::MoveX(t, 1, 0.2f).SetOwner(&o).OnComplete([&n] { ++n; });
                  }},
        OwnedCase{"Delay", [](Component& o, Transform&,
                              int& n) { Tweens::Delay(0.3f, &o).OnComplete([&n] { ++n; }); }},
        OwnedCase{"SequenceCallback",
                  [](Component& o, Transform& t, int& n) {
                      // The sequence itself has no owner in this case. Only the appended callback
                      // is tied to one, and it comes due after the 0.2 second move.
                      Sequence s = Tweens::NewSequence();
                      s.Append(Tweens::MoveX(t, 1, 0.2f));
                      s.AppendCallback(&o, [&n] { ++n; });
                  }},
        OwnedCase{"SequenceOwner",
                  [](Component& o, Transform& t, int& n) {
                      Sequence s = Tweens::NewSequence(&o);
                      s.Append(Tweens::MoveX(t, 1, 0.2f));
                      s.AppendCallback([&n] { ++n; });
                      s.OnComplete([&n] { ++n; });
                  }},
        OwnedCase{"Invoke",
                  [](Component& o, Transform&, int& n) { o.Invoke([&n] { ++n; }, 0.3f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifetimeTest, CallbacksWithoutAnOwnerDieWithTheTarget) {
    Transform& target = GameObject::Create("Target").transform();
    int runs = 0;
    Tweens::MoveX(target, 1, 0.2f).OnComplete([&] { ++runs; });
    // Ending a tween because its target died must not run OnKill either, so both counters stay
    // untouched.
    Tween t = Tweens::MoveX(target, 2, 0.2f).OnKill([&] { ++runs; });
    Destroy(target.gameObject());
    t.Complete();  // asked for explicitly, still nothing runs on a dying target
    // Longer than the 0.2 second tweens, so a completion that was merely postponed would be
    // caught.
    RunFor(0.5f);
    EXPECT_EQ(runs, 0);
}

// ------------------------------------------------------------ routines on others

TEST_F(LifetimeTest, RoutineStartedOnAnotherComponentBelongsToIt) {
    Part& self = GameObject::Create("Self").AddComponent<Part>();
    Part& other = GameObject::Create("Other").AddComponent<Part>();
    int count = 0;
    other.counter = &count;
    // The component StartRoutine is called on becomes the owner. Here that is also the component
    // whose code runs, and self has no tie to the routine.
    other.StartRoutine(other.Count());
    Destroy(self.gameObject());
    RunFor(0.1f);
    const int afterSelfDied = count;
    // More than one means the routine was resumed after its first pass, so it really went on once
    // self was destroyed.
    EXPECT_GT(afterSelfDied, 1) << "owned by other: the starter's death does not matter";
    other.gameObject().SetActive(false);
    RunFor(0.1f);
    EXPECT_EQ(count, afterSelfDied) << "it stops with its owner's deactivation";
}

TEST_F(LifetimeTest, RoutineOfAnotherComponentOwnedHereStopsWhenEitherDies) {
    for (bool destroyMember : {false, true}) {
        SCOPED_TRACE(destroyMember ? "member component destroyed" : "owner destroyed");
        Part& self = GameObject::Create("Self").AddComponent<Part>();
        Part& other = GameObject::Create("Other").AddComponent<Part>();
        int count = 0;
        other.counter = &count;
        // Two lifetimes matter here: self owns the routine, while the coroutine body works on
        // other's members. Resuming it after other is freed would read dead memory, so the death
        // of either must stop it.
        self.StartRoutine(other.Count());  // owned by self, runs code of other
        RunFor(0.05f);
        // Without this, a routine that never ran would pass the comparison below with 0 equal to
        // 0.
        ASSERT_GT(count, 0);
        Destroy(destroyMember ? other.gameObject() : self.gameObject());
        // Read after Destroy but before another frame, so not even one further tick is allowed.
        const int before = count;
        RunFor(0.1f);
        EXPECT_EQ(count, before);
    }
}

// ------------------------------------------------------------ lifecycle rules

// Records its callbacks and runs a routine that counts frames.
class Stepper final : public ComponentOf<Stepper> {
public:
    // The callbacks use this unchecked. It is set after AddComponent returns, which is early
    // enough because Start waits for a later frame.
    std::vector<std::string>* calls = nullptr;
    int routineTicks = 0, updates = 0;
    void Start() override { calls->push_back("Start"); }
    void FixedUpdate() override {
        // Repeats in a row are logged as one entry, so the list shows the order of events and does
        // not depend on how many fixed steps a frame takes.
        if (calls->empty() || calls->back() != "FixedUpdate") calls->push_back("FixedUpdate");
    }
    void Update() override { ++updates; }
    void OnDisable() override { calls->push_back("OnDisable"); }
    Routine Tick() {
        for (;;) {
            ++routineTicks;
            co_await NextFrame();
        }
    }
};

class Spawner final : public ComponentOf<Spawner> {
public:
    std::vector<std::string>* calls = nullptr;
    Stepper* spawned = nullptr;
    void Update() override {
        // The pointer doubles as the "already done" mark: one Stepper is made, in the first
        // Update.
        if (spawned) return;
        spawned = &GameObject::Create("Late").AddComponent<Stepper>();
        spawned->calls = calls;
    }
};

TEST_F(LifetimeTest, StartComesBeforeTheFirstFixedUpdateForALateComponent) {
    GameObject::Create("Spawner").AddComponent<Spawner>().calls = &calls;
    RunFor(0.1f);
    // Stops the test before the two index reads below if too little was logged.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "Start") << "made during Update, it starts at the next frame";
    EXPECT_EQ(calls[1], "FixedUpdate");
}

// Logs its Start under its label.
class Starter final : public ComponentOf<Starter> {
public:
    std::vector<std::string>* calls = nullptr;
    std::string label;
    void Start() override { calls->push_back(label); }
};

// A component that cannot run yet waits, however long, and starts once in
// the frame it first runs; waiting ones start in creation order.
TEST_F(LifetimeTest, AWaitingComponentStartsOnceWhenItFirstRuns) {
    struct Case {
        const char* how;
        // hold keeps the component from running, and release undoes exactly that, so one test body
        // serves the different ways of waiting.
        std::function<void(Starter&)> hold, release;
    };
    const Case cases[] = {
        {"disabled", [](Starter& s) { s.SetEnabled(false); },
         [](Starter& s) { s.SetEnabled(true); }},
        {"disabled, then enabled twice in one frame", [](Starter& s) { s.SetEnabled(false); },
         [](Starter& s) {
             // Switching on, off and on again could queue the component twice. The size check at
             // the end of the test would catch a second Start.
             s.SetEnabled(true);
             s.SetEnabled(false);
             s.SetEnabled(true);
         }},
        {"object inactive", [](Starter& s) { s.gameObject().SetActive(false); },
         [](Starter& s) { s.gameObject().SetActive(true); }},
        {"parent inactive",
         [](Starter& s) {
             // Each held component gets a parent of its own, so releasing one leaves the others
             // waiting. The release finds that parent again through the transform.
             GameObject& parent = GameObject::Create("Parent");
             s.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         },
         [](Starter& s) { s.transform().parent()->gameObject().SetActive(true); }},
    };
    auto make = [this](const char* label) -> Starter& {
        Starter& s = GameObject::Create(label).AddComponent<Starter>();
        s.calls = &calls;
        s.label = label;
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The starters of earlier cases are not destroyed, but those have had their one Start and
        // add nothing more to the list.
        calls.clear();
        Starter& first = make("first");
        Starter& second = make("second");
        Starter& never = make("never");
        // Held in the same frame they were made in, before any step, so none of the three has had
        // a chance to start.
        c.hold(first);
        c.hold(second);
        c.hold(never);
        RunFor(0.5f);
        make("late");  // joins while the others wait
        RunFor(0.5f);
        EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
        // Woken and destroyed before the next step, this one must leave nothing behind that the
        // engine would still try to start. The reference is dead afterwards.
        c.release(never);
        DestroyImmediate(&never.gameObject());  // woken, then gone before its Start
        // Released in the opposite order to their creation, yet "first" is expected before
        // "second": creation order decides, not the order of waking.
        c.release(second);
        c.release(first);
        Step();
        EXPECT_EQ(calls, (std::vector<std::string>{"late", "first", "second"}));
        RunFor(0.2f);
        EXPECT_EQ(calls.size(), 3u) << "Start runs once";
    }
}

TEST_F(LifetimeTest, DisablingStopsUpdatesButNotRoutinesDeactivatingStopsBoth) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "object deactivated" : "component disabled");
        calls.clear();
        Stepper& s = GameObject::Create("S").AddComponent<Stepper>();
        s.calls = &calls;
        s.StartRoutine(s.Tick());
        RunFor(0.1f);
        if (deactivate)
            s.gameObject().SetActive(false);
        else
            s.SetEnabled(false);
        // The callback comes during the call itself, since no frame has run in between.
        EXPECT_EQ(calls.back(), "OnDisable");
        // Taken right after the switch. Updates must then stand still in both rounds, while the
        // routine of a merely disabled component has to gain more than 3 ticks in the next 0.1
        // seconds.
        const int updates = s.updates, ticks = s.routineTicks;
        RunFor(0.1f);
        EXPECT_EQ(s.updates, updates);
        if (deactivate)
            EXPECT_EQ(s.routineTicks, ticks);
        else
            EXPECT_GT(s.routineTicks, ticks + 3);
    }
}

// Destroys its object from the contact callback, the way a careless handler would.
class Popper final : public ComponentOf<Popper> {
public:
    bool immediate = true;
    size_t* freedInCallback = nullptr;  // objects freed by the call itself
    bool* refAfterCall = nullptr;
    void OnCollisionEnter2D(Collision2D&) override {
        // Taken before the destroying call, so that it can tell afterwards whether the object
        // already reads as absent.
        Ref<GameObject> self(gameObject());
        // Comparing the counts around the call shows whether it freed something at once. The two
        // writes after the call go through this component's own members, which works only because
        // the object outlives its callback.
        const size_t before = Engine::objectCount();
        if (immediate)
            DestroyImmediate(&gameObject());
        else
            Destroy(gameObject());
        *freedInCallback = before - Engine::objectCount();
        *refAfterCall = static_cast<bool>(self);
    }
};

TEST_F(LifetimeTest, DestroyInAPhysicsCallbackWaitsForTheEndOfTheFrame) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // A new capture for each round, so the refusal expected from the DestroyImmediate round is
        // not counted in the other.
        LogCapture capture;
        GameObject& ground = GameObject::Create("Ground");
        // The ground's top is at -1 + 0.5 = -0.5 and the ball's lowest point at 0.5 - 0.5 = 0, so
        // the ball starts clear of it and must fall 0.5 before the contact callback comes.
        ground.transform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider2D>().SetSize({10, 1});
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({0, 0.5f, 0});
        ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        ball.AddComponent<Rigidbody2D>();
        Popper& popper = ball.AddComponent<Popper>();
        popper.immediate = immediate;
        // Both start at values the test would reject, so a callback that never ran cannot pass for
        // a correct one.
        size_t freed = 99;
        bool refAfter = true;
        popper.freedInCallback = &freed;
        popper.refAfterCall = &refAfter;
        Ref<GameObject> ballRef(ball);
        ASSERT_TRUE(RunUntil([&] { return !ballRef; }, 2.0f));
        EXPECT_EQ(freed, 0u) << "nothing is freed inside the physics step";
        EXPECT_FALSE(refAfter) << "but it reads absent at once";
        EXPECT_EQ(Engine::objectCount(), 1u) << "gone after the frame, the ground left";
        EXPECT_EQ(capture.Count(LogLevel::Error,
                                "during a physics callback is refused: use "
                                "Destroy()"),
                  immediate ? 1 : 0);
        // The ground must be gone before the next round, because the object count there is again
        // expected to be exactly 1.
        Destroy(ground);
        Step();
    }
}

// ------------------------------------------------------------ clones

TEST_F(LifetimeTest, ClonesAreNamedAfterTheirOriginalWithCloneAppended) {
    GameObject& tpl = GameObject::CreateTemplate("Small_3");
    GameObject::Create("Stroke", &tpl.transform());
    GameObject& clone = Instantiate(tpl);
    EXPECT_EQ(clone.name(), "Small_3(Clone)");
    EXPECT_EQ(tpl.name(), "Small_3") << "the template keeps its name";
    // Checked first because GetChild(0) on an object without children would set off an engine
    // check.
    ASSERT_EQ(clone.transform().childCount(), 1);
    EXPECT_EQ(clone.transform().GetChild(0).gameObject().name(), "Stroke")
        << "children keep their names";
    EXPECT_EQ(GameObject::Find("Small_3(Clone)"), &clone);
    // The suffix is added to whatever name the original has, so a clone of a clone carries it
    // twice.
    EXPECT_EQ(Instantiate(clone).name(), "Small_3(Clone)(Clone)");
}

// ------------------------------------------------------------ asset keys

class AssetKeysTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The keys are chosen to be confused easily: one is a prefix of another, the numbered
        // levels are registered out of order, and two paths merely look as if they lay in the
        // Levels folder.
        for (const char* id :
             {"SortingGame_1", "SortingGame_10", "Assets/Colouring/Levels/Level_10",
              "Assets/Colouring/Levels/Level_2", "Assets/Colouring/Levels/Level_1",
              "Assets/Colouring/Levels/Sea/Fish", "Assets/Colouring/LevelsOld/X",
              "Assets/Colouring/Level_9"}) {
            // The loader captures its own copy of the name, since it can be called after this loop
            // has ended.
            std::string name = id;
            Assets::Register<GameObject>(name, {"GamePrefabs"}, [name] {
                GameObject& t = GameObject::CreateTemplate(name);
                // The deleter does nothing: CreateTemplate hands out a reference, not ownership,
                // so dropping the last shared_ptr must not delete the template.
                return std::shared_ptr<GameObject>(&t, [](GameObject*) {});
            });
        }
    }
    void TearDown() override {
        Assets::ClearCatalogue();
        HarnessTest::TearDown();
    }
};

TEST_F(AssetKeysTest, KeysMatchExactly) {
    struct Case {
        const char* key;
        const char* loads;  // name of the loaded template, or null when none answers
    };
    // After the two real keys come the near misses: a mere prefix, a key with one digit too many,
    // a different case and a trailing space.
    for (const Case& c :
         {Case{"SortingGame_1", "SortingGame_1"}, Case{"SortingGame_10", "SortingGame_10"},
          Case{"SortingGame_", nullptr}, Case{"SortingGame_100", nullptr},
          Case{"sortinggame_1", nullptr}, Case{"SortingGame_1 ", nullptr}}) {
        SCOPED_TRACE(c.key);
        LogCapture capture;
        auto h = Assets::LoadAssetAsync<GameObject>(std::string(c.key));
        // One frame is enough for the load to finish, and a failed load must report itself done as
        // well.
        Step();
        ASSERT_TRUE(h.IsDone());
        EXPECT_EQ(Assets::Contains(c.key), c.loads != nullptr);
        if (c.loads) {
            // Result() is dereferenced next, so a failed load has to stop the test here.
            ASSERT_TRUE(h.Succeeded());
            EXPECT_EQ(h.Result()->name(), c.loads);
        } else {
            EXPECT_FALSE(h.Succeeded());
            EXPECT_EQ(capture.Count(LogLevel::Error, "no asset '"), 1);
        }
    }
}

TEST_F(AssetKeysTest, IdentifiersUnderAFolderInNaturalOrder) {
    // Numbers compare by value, so Level_2 comes before Level_10, where plain text order would put
    // Level_10 first. Sea/Fish shows that subfolders are included. Level_9 lies one folder higher
    // and stays out.
    const std::vector<std::string> levels{
        "Assets/Colouring/Levels/Level_1", "Assets/Colouring/Levels/Level_2",
        "Assets/Colouring/Levels/Level_10", "Assets/Colouring/Levels/Sea/Fish"};
    EXPECT_EQ(Assets::IdentifiersUnder("Assets/Colouring/Levels/"), levels);
    // Without the closing slash, "Levels" is also the beginning of "LevelsOld", whose entry X must
    // still be left out.
    EXPECT_EQ(Assets::IdentifiersUnder("Assets/Colouring/Levels"), levels)
        << "a folder, never a prefix of a longer folder name";
    EXPECT_TRUE(Assets::IdentifiersUnder("Assets/Nothing/").empty());
}

}  // namespace
