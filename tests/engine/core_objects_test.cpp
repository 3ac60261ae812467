// Objects, refs, lifecycle order and Instantiate re-pointing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Checks how the engine creates, updates, copies and destroys objects, mostly by comparing the
// callbacks that ran with an expected list. Recorder and other small components and modules append
// their calls to one shared list, g_calls. The usual path is to build objects, clear what creation
// recorded, advance with Step or RunFor, and compare the list. The list is global, so the fixture
// empties it before each test, and a test that wants only later calls clears it again. Refs,
// transforms and scene loads are checked through their own getters instead.
std::vector<std::string> g_calls;

class Recorder final : public ComponentOf<Recorder> {
public:
    std::string tag;
    int order = 0;
    Ref<GameObject> partner;
    Ref<Recorder> partnerRecorder;
    int ExecutionOrder() const override { return order; }
    // Awake and OnEnable run inside AddComponent, before a caller can set tag, so those two calls
    // fall back to the object's name. Make gives tag the same text, which keeps the labels of
    // early and late callbacks equal.
    std::string Label() const { return tag.empty() ? name() : tag; }
    void Awake() override { g_calls.push_back(Label() + ":Awake"); }
    void OnEnable() override { g_calls.push_back(Label() + ":OnEnable"); }
    void Start() override { g_calls.push_back(Label() + ":Start"); }
    void Update() override { g_calls.push_back(Label() + ":Update"); }
    void OnDisable() override { g_calls.push_back(Label() + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Label() + ":OnDestroy"); }
};

class ObjectsTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The clear comes after the harness set-up, so the list starts empty whatever an earlier
        // test or the set-up itself left in it.
        g_calls.clear();
    }
    Recorder& Make(const std::string& name, int order = 0, Transform* parent = nullptr) {
        auto& go = GameObject::Create(name, parent);
        auto& r = go.AddComponent<Recorder>();
        r.tag = name;
        // AddComponent has already run Awake and OnEnable by now, so order cannot affect those
        // two; it counts from the first frame on, when Start and Update are sorted.
        r.order = order;
        return r;
    }
};

TEST_F(ObjectsTest, RefReadsAbsentOnceDestroyIsRequested) {
    auto& go = GameObject::Create("Thing");
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(go.AddComponent<Recorder>());
    Destroy(go);
    EXPECT_FALSE(ref) << "absent from the moment destruction is requested";
    // The last entry is still OnEnable because Destroy only marks the object: its OnDisable and
    // OnDestroy wait for the Step below.
    EXPECT_EQ(g_calls.back(), "Thing:OnEnable")
        << "though it is freed only at the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // A new object reusing the slot never revives the old ref.
    auto& other = GameObject::Create("Other");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(ObjectsTest, LifecycleOrderFollowsExecutionOrderThenCreation) {
    Make("late", 10);
    Make("early", -5);
    Make("plain", 0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"late:Awake", "late:OnEnable", "early:Awake",
                                        "early:OnEnable", "plain:Awake", "plain:OnEnable"}));
    g_calls.clear();
    Step();
    // Every Start comes before the first Update, and both phases sort by order: -5, 0, 10 gives
    // early, plain, late, although late was created first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early:Start", "plain:Start", "late:Start",
                                                 "early:Update", "plain:Update", "late:Update"}));
}

TEST_F(ObjectsTest, ComponentCreatedDuringFrameStartsNextFrame) {
    class Spawner final : public ComponentOf<Spawner> {
    public:
        void Update() override {
            // Without the flag each frame would add another child, and the second Step would also
            // record the Awake and OnEnable of a new one.
            if (!done) {
                done = true;
                auto& r = GameObject::Create("child").AddComponent<Recorder>();
                r.tag = "child";
            }
        }
        bool done = false;
    };
    GameObject::Create("spawner").AddComponent<Spawner>();
    Step();
    // The child wakes on the spot, in the middle of the Update phase, but its Start and Update
    // wait for the second Step, where both run in the same frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:Start", "child:Update"}));
}

TEST_F(ObjectsTest, ModuleAddedDuringAHookJoinsFromTheNextHook) {
    struct Logger final : EngineModule {
        void BeginFrame() override { g_calls.push_back("logger:BeginFrame"); }
        void EndFrame() override { g_calls.push_back("logger:EndFrame"); }
    };
    struct Adder final : EngineModule {
        Logger* added = nullptr;
        bool foundAtOnce = false;
        void BeginFrame() override {
            if (added) return;
            auto logger = std::make_unique<Logger>();
            // The raw pointer is taken before the move hands ownership to the engine. It also
            // serves as the flag that keeps later frames from adding a second Logger.
            added = logger.get();
            Engine::AddModule(std::move(logger));
            foundAtOnce = Engine::GetModule<Logger>() == added;
        }
        int Order() const override { return -100; }  // before the Logger would run
    };
    // This miss must leave no trace: a lookup that remembered the null answer would fail the check
    // after AddModule.
    EXPECT_EQ(Engine::GetModule<Adder>(), nullptr);
    auto adder = std::make_unique<Adder>();
    Adder* a = adder.get();
    Engine::AddModule(std::move(adder));
    EXPECT_EQ(Engine::GetModule<Adder>(), a) << "found once added, after a miss";
    Step();
    EXPECT_TRUE(a->foundAtOnce);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"logger:EndFrame"}))
        << "the hook that was running does not reach it; the next one does";
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"logger:BeginFrame", "logger:EndFrame"}));
}

// The frame phases skip classes that do not override a callback; every
// override must still run, however its class is put together.
namespace phases {
class Plain final : public ComponentOf<Plain> {};
class Ticking : public ComponentOf<Ticking> {
public:
    void Update() override { g_calls.push_back("Ticking:Update"); }
};
// FixedUpdate is private here, as class members are by default. A virtual call through the base
// still reaches it, but code that names Hidden::FixedUpdate from outside would not compile, so
// finding the override must not depend on access.
class Hidden final : public ComponentOf<Hidden> {
    void FixedUpdate() override { g_calls.push_back("Hidden:FixedUpdate"); }
};
class Late : public Component {
public:
    void LateUpdate() override { g_calls.push_back("Late:LateUpdate"); }
};
// The override sits in the base Late, which does not use the helper; it has to be found through
// LateLeaf, which declares nothing itself.
class LateLeaf final : public ComponentOf<LateLeaf, Late> {};
// Derives from a ComponentOf class without the helper of its own.
class TickingMore final : public Ticking {
public:
    // The helper was instantiated for Ticking, which has no LateUpdate, so what is known about
    // Ticking is not enough to decide which phases this class needs.
    void LateUpdate() override { g_calls.push_back("TickingMore:LateUpdate"); }
};
}  // namespace phases

TEST_F(ObjectsTest, EveryOverriddenFrameCallbackRunsHoweverTheClassIsMade) {
    GameObject& go = GameObject::Create("phases");
    go.AddComponent<phases::Plain>();
    go.AddComponent<phases::Ticking>();
    go.AddComponent<phases::Hidden>();
    go.AddComponent<phases::LateLeaf>();
    go.AddComponent<phases::TickingMore>();
    // 0.1 s makes six frames here, so the count below is two ticking classes times six, 12. The
    // span must also hold at least one fixed step, or Hidden would record nothing.
    RunFor(0.1f);
    for (const char* call :
         {"Ticking:Update", "Hidden:FixedUpdate", "Late:LateUpdate", "TickingMore:LateUpdate"})
        EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), call), g_calls.end()) << call;
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Ticking:Update"), 2 * 6)
        << "both Ticking and TickingMore update on each of the 6 frames";
}

TEST_F(ObjectsTest, DeactivateAndDestroyCallbacks) {
    auto& parent = Make("parent");
    Make("child", 0, &parent.transform());
    Step();
    g_calls.clear();
    parent.gameObject().SetActive(false);
    // Deactivation goes from the parent down, the reverse of destruction further on. The child is
    // told too, although only its parent was switched off.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent:OnDisable", "child:OnDisable"}));
    g_calls.clear();
    Step();
    EXPECT_TRUE(g_calls.empty()) << "inactive objects do not update";
    // Switching the parent back on enables both recorders, so that destruction has something to
    // disable; the clear then drops what the reactivation recorded.
    parent.gameObject().SetActive(true);
    g_calls.clear();
    Destroy(parent.gameObject());
    Step();
    // Nothing runs after destruction was requested; children go first and
    // each is disabled before it is destroyed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:OnDisable", "child:OnDestroy",
                                                 "parent:OnDisable", "parent:OnDestroy"}));
}

TEST_F(ObjectsTest, TemplatesNeverAwakeButTheirClonesDo) {
    auto& tmpl = GameObject::CreateTemplate("T");
    tmpl.AddComponent<Recorder>().tag = "T";
    Step();
    EXPECT_TRUE(g_calls.empty());
    auto& clone = Instantiate(tmpl);
    // A clone's own name carries a suffix, so the plain T in these labels shows that tag was
    // copied before Awake ran.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"T:Awake", "T:OnEnable"}));
    EXPECT_FALSE(clone.isTemplate());
    EXPECT_TRUE(clone.activeInHierarchy());
}

TEST_F(ObjectsTest, InstantiateRepointsRefsIntoTheTreeAndKeepsOutsideRefs) {
    auto& outside = GameObject::Create("Outside");
    auto& root = GameObject::CreateTemplate("Root");
    auto& a = GameObject::Create("A", &root.transform());
    auto& b = GameObject::Create("B", &root.transform());
    auto& ra = a.AddComponent<Recorder>();
    auto& rb = b.AddComponent<Recorder>();
    // Two refs point at a sibling inside the tree, one as an object and one as a component, and
    // the third points out of it, so both forms of re-pointing and the exception are covered.
    ra.partner = Ref<GameObject>(b);
    ra.partnerRecorder = Ref<Recorder>(rb);
    rb.partner = Ref<GameObject>(outside);

    auto& clone = Instantiate(root);
    auto* ca = clone.transform().Find("A");
    auto* cb = clone.transform().Find("B");
    ASSERT_TRUE(ca && cb);
    auto* cra = ca->gameObject().GetComponent<Recorder>();
    auto* crb = cb->gameObject().GetComponent<Recorder>();
    ASSERT_TRUE(cra && crb);
    EXPECT_EQ(cra->partner.get(), &cb->gameObject()) << "ref into the tree points at the clone";
    EXPECT_EQ(cra->partnerRecorder.get(), crb);
    EXPECT_EQ(crb->partner.get(), &outside) << "ref outside the tree is kept";
    EXPECT_EQ(ra.partner.get(), &b) << "the source is unchanged";
}

TEST_F(ObjectsTest, InstantiateLiveTreeAtPoseAndParent) {
    auto& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({10, 0, 0});
    auto& src = GameObject::Create("Src");
    GameObject::Create("Kid", &src.transform()).transform().SetLocalPosition({1, 0, 0});
    // The position is a world position: with the holder at x = 10, taking it as local would put
    // the clone at x = 12. Kid's local (1, 0) turned by 90 degrees is (0, 1), and added to (2, 3)
    // that gives (2, 4).
    auto& c = Instantiate(src, Vector3{2, 3, 0}, 90, &holder.transform());
    EXPECT_EQ(c.transform().parent(), &holder.transform());
    EXPECT_NEAR(c.transform().position().x, 2, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 3, 1e-5);
    Vector3 kid = c.transform().Find("Kid")->position();
    EXPECT_NEAR(kid.x, 2, 1e-4) << "rotated 90 degrees: local x becomes world y";
    EXPECT_NEAR(kid.y, 4, 1e-4);
}

TEST_F(ObjectsTest, WorldTransformsComposeAndSetParentKeepsWorldPose) {
    auto& p = GameObject::Create("P");
    p.transform().SetPosition({1, 1, 0});
    p.transform().SetLocalScale({2, 2, 1});
    p.transform().SetLocalEulerAngles({0, 0, 90});
    auto& c = GameObject::Create("C");
    c.transform().SetPosition({1, 3, 0});
    c.transform().SetParent(&p.transform());
    EXPECT_NEAR(c.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 3, 1e-5);
    // C lies (0, 2) away from P. Undoing P's 90 degree turn gives (2, 0), and dividing by its
    // scale of 2 gives (1, 0). The world scale stays 1, so the local scale must have become 0.5.
    EXPECT_NEAR(c.transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c.transform().localPosition().y, 0, 1e-5);
    EXPECT_NEAR(c.transform().lossyScale().x, 1, 1e-5);
    // C keeps its world pose without rotation and at scale 1, so the way out gives (1.5, 3.25) and
    // the way back must undo both P's and C's transforms.
    Vector3 back =
        c.transform().InverseTransformPoint(c.transform().TransformPoint({0.5f, 0.25f, 0}));
    EXPECT_NEAR(back.x, 0.5f, 1e-5);
    EXPECT_NEAR(back.y, 0.25f, 1e-5);
}

TEST_F(ObjectsTest, FindAndComponentQueries) {
    auto& root = GameObject::Create("Root");
    auto& hidden = GameObject::Create("Hidden", &root.transform());
    hidden.AddComponent<Recorder>();
    // An inactive object drops out of the search by name and of the default component search,
    // while the search with true and the path lookup still reach it.
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root.transform().FindPath("Hidden"), &hidden.transform());
}

TEST_F(ObjectsTest, ExceptionInUpdateIsOneErrorLineAndTheGameGoesOn) {
    class Thrower final : public ComponentOf<Thrower> {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("Bad").AddComponent<Thrower>();
    // This one is created after the thrower, so its Update has to run although the one before it
    // threw. An exception must end only the callback it came from, not the whole phase.
    Make("good");
    Step();
    EXPECT_EQ(log().Count(LogLevel::Error, "boom"), 1);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "good:Update"), g_calls.end());
}

TEST_F(ObjectsTest, DontDestroyOnLoadSurvivesSceneLoads) {
    SceneManager::RegisterScene(0, "Zero", [] { GameObject::Create("Scene0Thing"); });
    SceneManager::RegisterScene(1, "One", [] {});
    SceneManager::LoadScene(0);
    Step();
    auto* thing = GameObject::Find("Scene0Thing");
    ASSERT_NE(thing, nullptr);
    auto& keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // The load below destroys the scene's object, after which the raw pointer could no longer be
    // tested; a Ref reads absent instead.
    Ref<GameObject> thingRef(thing), keeperRef(keeper);
    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(thingRef);
    EXPECT_TRUE(keeperRef);
}

}  // namespace
