// The drag-and-tap components, driven by real presses through the event
// system on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/ClickHandler.h"
#include "common/DragDropHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"

using engine::GameObject;
using engine::Vector3;
using testing_harness::Harness;
using testing_harness::HarnessTest;
using testing_harness::Pointer;

namespace {

// Presses, moves and releases a simulated pointer over a piece and checks which events
// DragDropHandler and ClickHandler raise, when, and with which position. The fixture builds a
// camera with a 2D raycaster and a piece with a box collider, so presses arrive through the event
// system; Record then collects the drag handler's events in order. A press stays undecided until
// DragDropHandler::Delay has passed: released earlier it becomes a click, still held it becomes a
// drag. For that reason the tests run some frames after a press or tap before they read the drag
// handler's result.
constexpr float Frame = Harness::FrameSeconds;

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    // Each axis is held to the tolerance by itself, so the distance between two points that pass
    // may be a little larger than it.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    // Prints both vectors, and the caller can still add its own message behind them.
    return ::testing::AssertionFailure()
           << engine::ToString(a) << " is not near " << engine::ToString(b);
}

// One event as a subscriber received it. OnClick passes no position, so a click is stored with a
// zero vector.
struct Call {
    std::string what;
    float time;
    GameObject* piece;
    Vector3 position;
};

// A piece at world (2, 1, 3): a child at local (1, 0, 3) of a parent at
// (1, 1, 0), so its local and world positions differ.
class InputComponentsTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>();
        cam.AddComponent<engine::Physics2DRaycaster>();
        pointer = std::make_unique<Pointer>(harness());

        GameObject& parent = GameObject::Create("Board");
        parent.transform().SetPosition({1, 1, 0});
        piece = &GameObject::Create("Piece", &parent.transform());
        piece->transform().SetLocalPosition({1, 0, 3});
        piece->AddComponent<engine::BoxCollider2D>();
        drag = &piece->AddComponent<DragDropHandler>();
        Step();  // the components' first frame
    }
    // OnDrag is left out because a subscriber to it changes the behaviour: the component then
    // stops moving the piece itself.
    void Record(DragDropHandler& d) {
        d.OnBeginDrag.Subscribe([this](GameObject* g, Vector3 p) { Add("begin", g, p); });
        d.OnCompleteDrag.Subscribe([this](GameObject* g, Vector3 p) { Add("complete", g, p); });
        d.OnClick.Subscribe([this](GameObject* g) { Add("click", g, {}); });
    }
    void Add(const std::string& what, GameObject* g, Vector3 p) {
        // Stamps the time at which the event fires, which lets a test measure the delay since the
        // press.
        calls.push_back({what, engine::Time::time(), g, p});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }

    std::unique_ptr<Pointer> pointer;
    GameObject* piece = nullptr;
    DragDropHandler* drag = nullptr;
    std::vector<Call> calls;
    // The world position, to compare with where the piece is; local below is what the begin and
    // complete events report.
    const Vector3 start{2, 1, 3};
    const Vector3 local{1, 0, 3};
};

TEST_F(InputComponentsTest, AShortPressIsATapReportedAfterTheDelay) {
    Record(*drag);
    pointer->Press({2.2f, 1.1f, 0});
    const float pressed = engine::Time::time();
    // Let go well before the delay is over, so the press counts as a tap.
    RunFor(0.05f);
    pointer->Release();
    EXPECT_TRUE(calls.empty()) << "nothing fires at the release of a tap";
    RunFor(0.1f);
    // An assertion that ends the test, since calls[0] is read next.
    ASSERT_EQ(Names(), std::vector<std::string>{"click"});
    EXPECT_EQ(calls[0].piece, piece);
    EXPECT_GT(calls[0].time - pressed, DragDropHandler::Delay);
    EXPECT_LE(calls[0].time - pressed, DragDropHandler::Delay + Frame + 1e-4f)
        << "on the first frame past the delay";
    // More time after the click shows that it is reported once and that no drag follows.
    RunFor(0.5f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(Near(piece->transform().position(), start));
}

TEST_F(InputComponentsTest, AHeldPressBecomesADragThatSnapsThePieceToTheFinger) {
    Record(*drag);
    // Pressed (0.3, 0.2) away from the pivot, so that the snap to the finger can be seen.
    pointer->Press({2.3f, 1.2f, 0});
    RunFor(0.2f);
    ASSERT_EQ(Names(), std::vector<std::string>{"begin"}) << "held still, it still becomes a drag";
    EXPECT_EQ(calls[0].piece, piece);
    // The event gives the local position from before the snap, (1, 0, 3), not the world position
    // (2, 1, 3).
    EXPECT_TRUE(Near(calls[0].position, local));
    EXPECT_TRUE(Near(piece->transform().position(), {2.3f, 1.2f, 3}))
        << "pivot under the finger, z kept";

    pointer->MoveTo({-1, 0.5f, 0});
    EXPECT_TRUE(Near(piece->transform().position(), {-1, 0.5f, 3}));
    pointer->Release();
    // The complete event comes with the release itself; no further frame is run for it.
    ASSERT_EQ(Names(), (std::vector<std::string>{"begin", "complete"}));
    // Though the piece now lies elsewhere, the event still carries where it started, which a
    // subscriber can use to put it back.
    EXPECT_TRUE(Near(calls[1].position, local)) << "the same local position as at the begin";
    EXPECT_FALSE(drag->isDragging());
    RunFor(0.3f);
    EXPECT_TRUE(Near(piece->transform().position(), {-1, 0.5f, 3}))
        << "it stays where it was dropped";
}

TEST_F(InputComponentsTest, DragSubscribersGetTheFingerAndMoveThePieceThemselves) {
    std::vector<Vector3> seen;
    drag->OnDrag.Subscribe([&](GameObject* g, Vector3 p) {
        EXPECT_EQ(g, piece);
        seen.push_back(p);
    });
    pointer->Press({2.2f, 1.2f, 0});
    RunFor(0.2f);
    ASSERT_FALSE(seen.empty());
    const size_t frames = seen.size();
    pointer->MoveTo({4, -2, 0});
    // MoveTo adds exactly one call, so the frame in which the finger moves is not reported twice.
    EXPECT_EQ(seen.size(), frames + 1) << "every frame of the drag";
    // x and y come from the finger, but z is the piece's 3, not the pointer's 0.
    EXPECT_TRUE(Near(seen.back(), {4, -2, 3}));
    EXPECT_TRUE(Near(piece->transform().position(), start)) << "the component leaves it alone";
    pointer->Release();
    // Counted after the release, so that a call made during the release itself would not matter.
    const size_t atRelease = seen.size();
    RunFor(0.2f);
    EXPECT_EQ(seen.size(), atRelease);
}

TEST_F(InputComponentsTest, ATapWithNoSubscriberDoesNothing) {
    pointer->Tap({2, 1, 0});
    RunFor(0.3f);
    EXPECT_TRUE(Near(piece->transform().position(), start));
    // The decision is closed after the delay even when nobody listens for the click.
    EXPECT_FALSE(drag->isDeciding());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(InputComponentsTest, ADisabledHandlerTakesNoPressesAndForgetsADrag) {
    Record(*drag);
    drag->SetEnabled(false);
    pointer->Tap({2, 1, 0});
    // Long enough for the delay to pass, so a late click would show up here.
    RunFor(0.3f);
    EXPECT_TRUE(calls.empty());

    drag->SetEnabled(true);
    pointer->Press({2, 1, 0});
    RunFor(0.2f);
    ASSERT_TRUE(drag->isDragging());
    drag->SetEnabled(false);  // a game locks the piece mid-drag
    // The handler is off and does not hear this release, so it must have dropped the drag when it
    // was disabled; otherwise it would go on after the next line.
    pointer->Release();
    drag->SetEnabled(true);
    pointer->MoveTo({-3, -3, 0});
    RunFor(0.2f);
    // A drag cut off this way ends without a complete event.
    EXPECT_EQ(Names(), std::vector<std::string>{"begin"});
    EXPECT_FALSE(drag->isDragging());
    // The finger is at x = -3, so a drag still alive would have taken the piece far out of the 0.5
    // margin.
    EXPECT_NEAR(piece->transform().position().x, 2, 0.5f) << "it does not fly to the finger";
}

TEST_F(InputComponentsTest, ANewPressDuringADragRestartsTheBookkeepingOnly) {
    Record(*drag);
    pointer->Press({2, 1, 0});
    RunFor(0.2f);
    ASSERT_TRUE(drag->isDragging());
    // Moved by hand so that the second press has a different start position to record than the
    // first.
    piece->transform().SetLocalPosition({5, 5, 3});
    engine::PointerEventData data;
    // Called directly because the simulated pointer is already down.
    drag->OnPointerDown(data);  // a second press on the piece
    EXPECT_TRUE(drag->isDragging()) << "the drag goes on";
    EXPECT_TRUE(drag->isDeciding());
    EXPECT_TRUE(Near(drag->originalPosition(), {5, 5, 3}));
    RunFor(0.2f);
    // The second press goes through the delay again and reports its own begin, with no complete in
    // between.
    EXPECT_EQ(Names(), (std::vector<std::string>{"begin", "begin"}));
    pointer->Release();
    EXPECT_EQ(Names().back(), "complete");
    // The complete event carries the position recorded by the second press; the first one is
    // overwritten.
    EXPECT_TRUE(Near(calls.back().position, {5, 5, 3}));
}

// ------------------------------------------------------------------ ClickHandler

class ClickHandlerTest : public InputComponentsTest {
protected:
    void SetUp() override {
        InputComponentsTest::SetUp();
        // Sits on the same piece as the DragDropHandler, so one tap can reach both.
        click = &piece->AddComponent<ClickHandler>();
        Step();
    }
    ClickHandler* click = nullptr;
};

TEST_F(ClickHandlerTest, TapsReachTheActionUntilItIsReplacedOrRemoved) {
    std::vector<std::string> taps;
    click->SetAction([&](GameObject* g) { taps.push_back("first:" + g->name()); });
    pointer->Tap({2, 1, 0});
    // Replaces the first action instead of adding to it: the second tap gives one entry, not two.
    click->SetAction([&](GameObject* g) { taps.push_back("second:" + g->name()); });
    pointer->Tap({2, 1, 0});
    EXPECT_EQ(taps, (std::vector<std::string>{"first:Piece", "second:Piece"}));

    click->RemoveAction();
    pointer->Tap({2, 1, 0});
    EXPECT_EQ(taps.size(), 2u);
    // RemoveAction takes away only the action; the collider, and with it the other input
    // component, goes on working.
    EXPECT_TRUE(piece->GetComponent<engine::BoxCollider2D>()->enabled()) << "the collider stays on";
    pointer->Tap({0, -4, 0});  // beside the piece
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(ClickHandlerTest, DisableClickSilencesThePieceUntilEnableClick) {
    int taps = 0;
    int dragTaps = 0;
    click->SetAction([&](GameObject*) { ++taps; });
    drag->OnClick.Subscribe([&](GameObject*) { ++dragTaps; });

    click->DisableClick();
    pointer->Tap({2, 1, 0});
    // The drag handler reports a click only after its delay. Without this wait dragTaps would be 0
    // even if the tap had got through.
    RunFor(0.2f);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(dragTaps, 0) << "no input component on the piece hears anything";

    click->EnableClick();
    pointer->Tap({2, 1, 0});
    RunFor(0.2f);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(dragTaps, 1);
}

TEST_F(InputComponentsTest, ClickHandlerWithoutAColliderReportsTheSwitch) {
    GameObject& bare = GameObject::Create("Bare");
    auto& handler = bare.AddComponent<ClickHandler>();
    // The switch works on a 2D collider; with none on the object it is reported as an error.
    handler.DisableClick();
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "no 2D collider"), 1);
}

}  // namespace
