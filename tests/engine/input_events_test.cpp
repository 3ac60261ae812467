// Pointer events through the event system: which object gets down, up,
// click, drag and scroll, interface elements first, and the rules that keep
// switched-off pieces silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"

using namespace engine;
using testing_harness::HarnessTest;
using testing_harness::Pointer;

namespace {

// Simulates mouse, wheel and touch input against small scenes and compares the order of the events
// that objects receive. Handler components append "<object>:<event>" to this shared log, and the
// tests read it back as a list of strings. The fixture empties the log, sets up a camera with a
// raycaster and then makes the pointer that drives the input. A test with several cases clears the
// log itself before the next one, since entries otherwise pile up. The last fixture builds on the
// same scene to probe which collider takes a press at a given point.
std::vector<std::string> g_events;

// Records every pointer event it gets as "<object>:<event>".
class Recorder final : public ComponentOf<Recorder>,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IDragHandler,
                       public IScrollHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler {
public:
    void OnPointerDown(PointerEventData& e) override {
        Add("Down");
        lastWorld = e.worldPosition;
        // Kept as a bare pointer for comparing identity right after the press; it does not keep
        // the object alive.
        lastPress = e.pointerPress.get();
    }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnScroll(PointerEventData&, Vector2 delta) override {
        // Logs the vertical part cut to a whole number, so a delta of {0, 2} becomes "Scroll2" and
        // the horizontal part is lost.
        Add("Scroll" + std::to_string(static_cast<int>(delta.y)));
    }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    Vector3 lastWorld;
    GameObject* lastPress = nullptr;
    bool hover = false;  // record enter/exit too

private:
    // Drops enter and exit unless hover is set, so moving the pointer to a piece before a press
    // does not add entries to the lists that tests compare.
    void Add(const std::string& what) {
        if (!hover && (what == "Enter" || what == "Exit")) return;
        g_events.push_back(name() + ":" + what);
    }
};

// Only takes clicks (like a tap-only piece).
class ClickOnly final : public ComponentOf<ClickOnly>, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { g_events.push_back(name() + ":Click"); }
};

class InputEventsTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The log is a global and would carry entries over from an earlier test in the same
        // process.
        g_events.clear();
        // Orthographic size 5 on the 1280 x 720 headless screen: 64 pixels per world unit,
        // the origin in the middle.
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        // Looking from z = -10 makes a smaller z nearer: a piece at -1 lies in front of one at 0.
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        caster = &cam.AddComponent<Physics2DRaycaster>();
        pointer = std::make_unique<Pointer>(harness());
    }
    void TearDown() override {
        // The pointer was built on the harness, so it goes before the base class tears that down.
        pointer.reset();
        HarnessTest::TearDown();
    }

    // Makes an object with a box collider centred on it and a Recorder. The default size reaches
    // 0.5 to each side of the given point.
    GameObject& Piece(const std::string& name, Vector3 at, Vector2 size = {1, 1}) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider2D>().SetSize(size);
        g.AddComponent<Recorder>();
        return g;
    }
    static std::vector<std::string> Events() { return g_events; }
    using V = std::vector<std::string>;

    Camera* camera = nullptr;
    Physics2DRaycaster* caster = nullptr;
    std::unique_ptr<Pointer> pointer;
};

TEST_F(InputEventsTest, TapDeliversDownUpAndClickToThePiece) {
    GameObject& a = Piece("A", {2, 1, 0});
    Piece("B", {-2, 1, 0});
    pointer->Press({2.2f, 1.1f, 0});
    EXPECT_EQ(Events(), V{"A:Down"});
    EXPECT_EQ(EventSystem::pressedObject(), &a);
    Recorder* rec = a.GetComponent<Recorder>();
    // The press is off centre on purpose: 2.2 and 1.1 can only match if the event carries the
    // point under the pointer, not the piece's own position of 2 and 1.
    EXPECT_NEAR(rec->lastWorld.x, 2.2f, 0.02f);
    EXPECT_NEAR(rec->lastWorld.y, 1.1f, 0.02f);
    EXPECT_EQ(rec->lastPress, &a);
    pointer->Release();
    EXPECT_EQ(Events(), (V{"A:Down", "A:Up", "A:Click"}));
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);
}

TEST_F(InputEventsTest, UpGoesToThePressedPieceAndClickOnlyWhenReleasedOverIt) {
    struct Case {
        const char* name;
        std::vector<Vector3> moves;  // after the press on A, before the release
        V expected;                  // drag events left out
    };
    const Case cases[] = {
        {"released over the other piece", {{-2, 1, 0}}, {"A:Down", "A:Up"}},
        {"released over nothing", {{0, -3, 0}}, {"A:Down", "A:Up"}},
        {"moved away and back", {{0, -3, 0}, {2, 1, 0}}, {"A:Down", "A:Up", "A:Click"}},
    };
    Piece("A", {2, 1, 0});
    Piece("B", {-2, 1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        pointer->Press({2, 1, 0});
        for (Vector3 p : c.moves) pointer->MoveTo(p);
        pointer->Release();
        V got;
        // Moving a held pointer this far also produces drags, which are left out because the cases
        // are about where up and click go.
        for (const auto& e : Events())
            if (e != "A:Drag") got.push_back(e);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(InputEventsTest, SwitchedOffPiecesTakeNoEvents) {
    struct Case {
        const char* name;
        void (*switchOff)(GameObject&);
    };
    const Case cases[] = {
        {"collider disabled",
         [](GameObject& g) { g.GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& g) { g.SetActive(false); }},
        {"handler disabled", [](GameObject& g) { g.GetComponent<Recorder>()->SetEnabled(false); }},
        {"collider destroyed", [](GameObject& g) { Destroy(g.GetComponent<BoxCollider2D>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        GameObject& piece = Piece("A", {0, 0, 0});
        c.switchOff(piece);
        // Runs a frame so that the switch, the destroyed collider included, has taken effect
        // before the tap. The Step after Destroy does the same for the piece, so the next case
        // starts without it.
        Step();
        pointer->Tap({0, 0, 0});
        EXPECT_TRUE(Events().empty());
        Destroy(piece);
        Step();
    }
}

TEST_F(InputEventsTest, ADisabledHandlerLeavesTheOthersOnTheSamePieceWorking) {
    GameObject& a = Piece("A", {0, 0, 0});
    a.AddComponent<ClickOnly>();
    a.GetComponent<Recorder>()->SetEnabled(false);
    pointer->Tap({0, 0, 0});
    // Enabling is judged for the component, not the object: the Recorder stays silent while
    // ClickOnly beside it still gets the click.
    EXPECT_EQ(Events(), V{"A:Click"});
}

TEST_F(InputEventsTest, ColliderSwitchedOffWhilePressedStillGetsItsUpButNoClick) {
    GameObject& a = Piece("A", {0, 0, 0});
    pointer->Press({0, 0, 0});
    a.GetComponent<BoxCollider2D>()->SetEnabled(false);  // the game locks the piece
    // The up goes to the object remembered from the press and needs no hit. The click needs the
    // pointer to be over the piece again, and a disabled collider cannot be hit.
    pointer->Release();
    EXPECT_EQ(Events(), (V{"A:Down", "A:Up"}));
}

TEST_F(InputEventsTest, InterfaceElementsComeBeforeColliders) {
    Piece("Piece", {0, 0, 0});
    GameObject& button = GameObject::Create("Button");
    button.AddComponent<Recorder>();
    GameObject& blocker = GameObject::Create("Blocker");  // an image with no handlers
    GameObject* uiHit = &button;
    // The lambda holds uiHit by reference, so assigning uiHit changes what later taps hit. It must
    // be taken out again before the test returns, since uiHit is a local.
    EventSystem::SetInterfaceRaycaster([&](Vector2) { return uiHit; });

    pointer->Tap({0, 0, 0});
    EXPECT_EQ(Events(), (V{"Button:Down", "Button:Up", "Button:Click"}));
    EXPECT_TRUE(EventSystem::IsPointerOverInterface({640, 360}));

    g_events.clear();
    // The blocker has no handler, yet a non-null hit ends the search, so the piece below is not
    // tried.
    uiHit = &blocker;
    pointer->Tap({0, 0, 0});
    EXPECT_TRUE(Events().empty()) << "a full-screen blocker swallows the tap";

    g_events.clear();
    uiHit = nullptr;
    pointer->Tap({0, 0, 0});
    EXPECT_EQ(Events(), (V{"Piece:Down", "Piece:Up", "Piece:Click"}));
    EventSystem::SetInterfaceRaycaster(nullptr);
}

TEST_F(InputEventsTest, CollidersNeedTheRaycasterOnTheMainCamera) {
    Piece("A", {0, 0, 0});
    caster->SetEnabled(false);
    pointer->Tap({0, 0, 0});
    EXPECT_TRUE(Events().empty());
    caster->SetEnabled(true);
    // The mask has one bit per layer; ~1u clears bit 0 and leaves the others set, which hides the
    // piece from the raycaster.
    caster->SetEventMask(~1u);  // the piece is on layer 0
    pointer->Tap({0, 0, 0});
    EXPECT_TRUE(Events().empty());
    caster->SetEventMask(~0u);
    pointer->Tap({0, 0, 0});
    EXPECT_EQ(Events(), (V{"A:Down", "A:Up", "A:Click"}));
}

TEST_F(InputEventsTest, TheTopMostOfOverlappingPiecesGetsThePress) {
    struct Case {
        const char* name;
        float zA, zB;
        int orderA, orderB;  // sorting order of a sprite renderer; -1: no renderer
        const char* expected;
    };
    const Case cases[] = {
        {"nearer the camera wins without renderers", 0, -1, -1, -1, "B"},
        {"nearer the camera wins, other way round", -1, 0, -1, -1, "A"},
        {"higher sorting order wins over depth", 0, -1, 5, 1, "A"},
        {"equal order falls back to depth", -1, 0, 2, 2, "A"},
        {"a renderer above Default order 0 beats a bare collider", 0, -1, 1, -1, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        GameObject& a = Piece("A", {0, 0, c.zA});
        GameObject& b = Piece("B", {0.3f, 0, c.zB});
        // An order of -1 stands for a bare collider, so no renderer is added in that case.
        if (c.orderA >= 0) a.AddComponent<SpriteRenderer>().SetSortingOrder(c.orderA);
        if (c.orderB >= 0) b.AddComponent<SpriteRenderer>().SetSortingOrder(c.orderB);
        // A covers x from -0.5 to 0.5 and B from -0.2 to 0.8, so 0.1 lies on both and the result
        // depends on order and depth alone.
        pointer->Press({0.1f, 0, 0});
        pointer->Release();
        // Stops here on an empty log, because front() on an empty vector is undefined.
        ASSERT_FALSE(Events().empty());
        EXPECT_EQ(Events().front(), std::string(c.expected) + ":Down");
        Destroy(a);
        Destroy(b);
        Step();
    }
}

TEST_F(InputEventsTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    GameObject& parent = GameObject::Create("Parent");
    parent.AddComponent<Recorder>();
    GameObject& child = GameObject::Create("Child", &parent.transform());
    // The child has the collider but no handler, so the hit is on the child while the events climb
    // to the parent.
    child.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    pointer->Tap({0, 0, 0});
    EXPECT_EQ(Events(), (V{"Parent:Down", "Parent:Up", "Parent:Click"}));

    g_events.clear();
    child.AddComponent<Recorder>().SetEnabled(false);  // a switched-off handler is no handler
    pointer->Tap({0, 0, 0});
    EXPECT_EQ(Events(), (V{"Parent:Down", "Parent:Up", "Parent:Click"}));
    child.GetComponent<Recorder>()->SetEnabled(true);
    g_events.clear();
    pointer->Tap({0, 0, 0});
    EXPECT_EQ(Events(), (V{"Child:Down", "Child:Up", "Child:Click"}));
}

TEST_F(InputEventsTest, ClickOnlyPieceIsPressedThroughItsClickHandler) {
    GameObject& g = GameObject::Create("Tap");
    g.AddComponent<BoxCollider2D>();
    g.AddComponent<ClickOnly>();
    pointer->Press({0, 0, 0});
    // With no down handler to receive the press, the object is still remembered as pressed through
    // its click handler, which the click on release relies on.
    EXPECT_EQ(EventSystem::pressedObject(), &g);
    pointer->Release();
    EXPECT_EQ(Events(), V{"Tap:Click"});
}

TEST_F(InputEventsTest, DragStartsPastTheThresholdAndFollowsEveryMove) {
    // The large box keeps the pointer over the piece through the whole drag, which is why a click
    // still follows the up.
    Piece("A", {0, 0, 0}, {4, 4});
    EventSystem::SetDragThreshold(10);
    Vector2 start = Pointer::ToScreen({0, 0, 0});
    pointer->PressScreen(start);
    pointer->MoveToScreen(start + Vector2{5, 0});  // within the threshold
    EXPECT_EQ(Events(), V{"A:Down"});
    pointer->MoveToScreen(start + Vector2{12, 0});
    // The threshold matters for starting a drag only. At 12 pixels from the press the drag begins,
    // and from then on a move of a single pixel is enough for another event.
    pointer->MoveToScreen(start + Vector2{13, 0});
    pointer->MoveToScreen(start + Vector2{13, 0});  // no movement, no drag
    pointer->Release();
    EXPECT_EQ(Events(), (V{"A:Down", "A:Drag", "A:Drag", "A:Up", "A:Click"}));
}

TEST_F(InputEventsTest, HarnessDragMovesThroughTheRealEventSystem) {
    Piece("A", {-3, 0, 0});
    pointer->Drag({-3, 0, 0}, {3, 0, 0}, 0.25f);
    V got = Events();
    // Guards the front() and back() calls below and makes sure at least one event lies between
    // down and up.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.front(), "A:Down");
    EXPECT_EQ(got.back(), "A:Up") << "released far away: no click";
    EXPECT_GT(std::count(got.begin(), got.end(), "A:Drag"), 5);
}

TEST_F(InputEventsTest, WheelScrollsWhatIsUnderTheMouse) {
    Piece("A", {0, 0, 0});
    pointer->MoveTo({0, 0, 0});
    Input::SimulateScroll({0, 2});
    Step();
    // The point is well outside the piece, so the second scroll must leave no "Scroll1" in the
    // log.
    pointer->MoveTo({4, 4, 0});
    Input::SimulateScroll({0, 1});
    Step();
    EXPECT_EQ(Events(), V{"A:Scroll2"});
}

TEST_F(InputEventsTest, MouseEntersAndLeavesPieces) {
    GameObject& a = Piece("A", {0, 0, 0});
    a.GetComponent<Recorder>()->hover = true;
    pointer->MoveTo({3, 3, 0});
    pointer->MoveTo({0, 0, 0});
    // Moves within the piece, which must not produce a second enter.
    pointer->MoveTo({0.2f, 0, 0});
    pointer->MoveTo({3, 3, 0});
    EXPECT_EQ(Events(), (V{"A:Enter", "A:Exit"}));
}

TEST_F(InputEventsTest, OnPhonesATouchPressesAndReleasesThePiece) {
    Application::SetPlatform(RuntimePlatform::Android);
    Piece("A", {1, 1, 0});
    pointer->Tap({1, 1, 0});
    EXPECT_EQ(Events(), (V{"A:Down", "A:Up", "A:Click"}));
    // The platform is set through a static call and outlives the test body, so it is put back by
    // hand.
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
}

TEST_F(InputEventsTest, EachFingerPressesItsOwnPieceOnlyWithMultiTouchOn) {
    struct Case {
        bool multiTouch;
        V expected;
    };
    const Case cases[] = {
        {true, {"A:Down", "B:Down", "A:Up", "A:Click", "B:Up", "B:Click"}},
        {false, {"A:Down", "A:Up", "A:Click"}},
    };
    Piece("A", {-2, 0, 0});
    Piece("B", {2, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiTouch ? "multi-touch on" : "multi-touch off");
        g_events.clear();
        Application::SetMultiTouchEnabled(c.multiTouch);
        int first = Input::SimulateTouchBegin(Pointer::ToScreen({-2, 0, 0}));
        Step();
        int second = Input::SimulateTouchBegin(Pointer::ToScreen({2, 0, 0}));
        Step();
        // The first finger lifts while the second is still down. With multi-touch off, the second
        // finger stays ignored even after the first has gone, so B gets no event at all.
        Input::SimulateTouchEnd(first);
        Step();
        Input::SimulateTouchEnd(second);
        Step();
        EXPECT_EQ(Events(), c.expected);
    }
    Application::SetMultiTouchEnabled(false);
}

TEST_F(InputEventsTest, AHandlerThatThrowsIsReportedAndOthersStillRun) {
    class Thrower final : public ComponentOf<Thrower>, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    GameObject& a = GameObject::Create("A");
    a.AddComponent<BoxCollider2D>();
    // Added before the Recorder, so the "A:Down" entry shows that the throw did not stop the
    // handler after it.
    a.AddComponent<Thrower>();
    a.AddComponent<Recorder>();
    pointer->Press({0, 0, 0});
    EXPECT_EQ(Events(), V{"A:Down"});
    EXPECT_EQ(log().Count(LogLevel::Error, "OnPointerDown failed: boom"), 1);
    pointer->Release();
}

}  // namespace

// Pointer areas: a hollow piece takes a press anywhere over its hull, a thin
// one within half the least width of its middle line, and a press on a
// neighbour's outline, or over scenery drawn above, is never taken from it.
class PointerAreaTest : public InputEventsTest {
protected:
    // A "V" of two bars meeting at the bottom, hollow between them.
    GameObject& Vee(const std::string& name, Vector3 at) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        // Both bars are one closed path. At local height 1 the inner edges stand 0.8 to either
        // side of the middle, so the point (0, 1) is in the gap but inside the hull.
        g.AddComponent<PolygonCollider2D>().SetPaths(
            {{{0, -1.5f}, {1.5f, 1.5f}, {1.0f, 1.5f}, {0, -1.0f}, {-1.0f, 1.5f}, {-1.5f, 1.5f}}});
        g.AddComponent<Recorder>();
        return g;
    }
    // Does a full press and release at the point and returns the first event, or "nothing" if none
    // came. Clearing the log first keeps one probe from seeing the events of another.
    std::string PressedAt(Vector3 at) {
        g_events.clear();
        pointer->Press(at);
        pointer->Release();
        return g_events.empty() ? "nothing" : g_events.front();
    }
};

TEST_F(PointerAreaTest, HollowAndThinPiecesTakePressesOverTheirHullButNotTheirNeighbours) {
    GameObject& vee = Vee("V", {-2, 0, 0});
    GameObject& bar = Piece("Bar", {2.5f, 0, 0}, {0.2f, 3});
    GameObject& next = Piece("Next", {3.2f, 0, 0}, {0.8f, 0.8f});
    // Without areas only the ink counts.
    EXPECT_EQ(PressedAt({-2, 1, 0}), "nothing") << "the hollow of the V";
    // The bar's ink ends at x = 2.6 and the neighbour's top at y = 0.4, so this point misses both.
    EXPECT_EQ(PressedAt({2.8f, 0.5f, 0}), "nothing") << "beside the bar";

    vee.GetComponent<Collider2D>()->SetPointerArea(true, 1.0f);
    bar.GetComponent<Collider2D>()->SetPointerArea(true, 1.0f);
    next.GetComponent<Collider2D>()->SetPointerArea(true, 1.0f);
    struct Case {
        const char* what;
        Vector3 at;
        const char* expected;
    };
    // The bar's middle line is at x = 2.5 and its area reaches 0.5 from it, from 2.0 to 3.0. At
    // 2.9 the press is on the neighbour's ink, which starts at 2.8, and ink wins. At 2.75 it is on
    // neither ink but 0.05 from the neighbour and 0.15 from the bar, so the nearer one gets it. At
    // 2.66 it is 0.54 from the neighbour's centre and out of its reach.
    const Case cases[] = {
        {"the hollow of the V", {-2, 1, 0}, "V:Down"},
        {"the V's ink", {-3.2f, 1.2f, 0}, "V:Down"},
        {"outside the V's hull", {-2, 2.2f, 0}, "nothing"},
        {"0.3 beside the bar (half of 1.0 across)", {2.8f, 1.2f, 0}, "Bar:Down"},
        {"0.6 beside the bar", {1.9f, 1.2f, 0}, "nothing"},
        {"on the neighbour, within the bar's area", {2.9f, 0, 0}, "Next:Down"},
        {"between the two, nearer the neighbour", {2.75f, 0.1f, 0}, "Next:Down"},
        {"between the two, only in the bar's area", {2.66f, 0.1f, 0}, "Bar:Down"},
    };
    for (const Case& c : cases) EXPECT_EQ(PressedAt(c.at), c.expected) << c.what;

    // Scenery drawn over the bar keeps its presses; scenery under it does not.
    GameObject& cover = Piece("Cover", {1.8f, 1.2f, 0}, {0.8f, 0.8f});
    cover.AddComponent<SpriteRenderer>().SetSortingOrder(5);
    // The point is on the cover, which spans 1.4 to 2.2, and 0.45 from the bar's middle line, so
    // both could claim it. The sorting order decides: 5 is above the bar, which has no renderer,
    // and -5 is below it.
    EXPECT_EQ(PressedAt({2.05f, 1.2f, 0}), "Cover:Down");
    cover.GetComponent<SpriteRenderer>()->SetSortingOrder(-5);
    EXPECT_EQ(PressedAt({2.05f, 1.2f, 0}), "Bar:Down") << "in the bar's area, over low scenery";

    // A disabled piece, or one whose area is taken away, takes nothing.
    bar.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(PressedAt({2.8f, 1.2f, 0}), "nothing");
    bar.GetComponent<Collider2D>()->SetEnabled(true);
    // Without its area the bar is back to its ink, which ends 0.2 short of this point.
    bar.GetComponent<Collider2D>()->SetPointerArea(false);
    EXPECT_EQ(PressedAt({2.8f, 1.2f, 0}), "nothing");
}
