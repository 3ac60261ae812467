// Interface controls: buttons, toggles, the paged scroll view and the
// interface tweens, driven through their pointer interfaces and, end to
// end, through simulated input and the event system.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "harness/Harness.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Sends pointer events to buttons, toggles and a paged scroll view and checks what they report,
// then does the same for the colour, fade and anchor tweens. A base fixture makes the canvas and
// hangs controls on it; a second fixture builds a view of five panels on top of that. Most tests
// hand a control its pointer events directly, so neither hit testing nor an input module takes
// part; two tests go through simulated input instead. Time moves on through Step() and RunFor(),
// so a snap or tween has to be given its time before its end position can be checked.
PointerEventData At(Vector2 position, Vector2 press) {
    PointerEventData e;
    e.position = position;
    e.pressPosition = press;
    return e;
}

// Holds the canvas that the controls are parented to. The tests write pointer positions as plain
// pixels, with {640, 360} as the middle of the screen, where a control stands if nothing moves it.
class ControlsTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        auto& go = GameObject::Create("Canvas");
        canvas = &go.AddComponent<Canvas>();
        canvas->UpdateLayout();
    }
    // The image goes on before the control, on the same object, so that a button finds it as its
    // target graphic. Without a parent the control becomes a child of the canvas, and a later one
    // lies over an earlier one.
    template <class T>
    T& Control(const char* name, Vector2 size = {200, 100}, Transform* parent = nullptr) {
        auto& go = GameObject::Create(name, parent ? parent : &canvas->transform());
        go.AddComponent<RectTransform>().SetSizeDelta(size);
        go.AddComponent<Image>();
        return go.AddComponent<T>();
    }
    // A tap on a control through its pointer interfaces.
    static void Tap(Selectable& s, Vector2 at = {640, 360}, Vector2 releaseAt = {640, 360}) {
        // At the press both positions are the same point. The release below keeps this press point
        // and changes the current position alone, which is how the control can measure how far the
        // pointer went.
        PointerEventData down = At(at, at);
        s.OnPointerDown(down);
        PointerEventData up = At(releaseAt, at);
        s.OnPointerUp(up);
        // The click is sent however far away the release was. Telling a click from a drag is
        // therefore left to the control, and that is what the button test relies on.
        s.OnPointerClick(up);
    }
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonCallsItsListenersOnClicksThatCount) {
    Button& b = Control<Button>("Play");
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    Tap(b);
    EXPECT_EQ(clicks, 1);
    // The release is 5 pixels right and 2 up, about 5.4 pixels from the press, and still counts.
    // The next tap ends 60 pixels away and does not, though OnPointerClick is called for both.
    Tap(b, {640, 360}, {645, 362});
    EXPECT_EQ(clicks, 2) << "a small wobble is still a click";
    Tap(b, {640, 360}, {700, 360});
    EXPECT_EQ(clicks, 2) << "a press dragged away is no click";
    b.SetInteractable(false);
    Tap(b);
    // Press() is the way to click from code, without a pointer. It has to respect the interactable
    // flag just as the tap before it does, so the count stays at 2 after both.
    b.Press();
    EXPECT_EQ(clicks, 2) << "not interactable";
    b.SetInteractable(true);
    b.Press();
    EXPECT_EQ(clicks, 3);
    b.onClick.RemoveAllListeners();
    Tap(b);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    Button& b = Control<Button>("Play");
    Graphic* g = b.targetGraphic();
    ASSERT_NE(g, nullptr) << "the image on the same object";
    // A colour other than white keeps the two values apart: the tint changes with the button's
    // state while the colour stays what was set here. A button that wrote its shade into the
    // colour would fail the check below.
    g->SetColor({1, 0.5f, 0, 1});
    PointerEventData down = At({640, 360}, {640, 360});
    b.OnPointerDown(down);
    EXPECT_TRUE(b.isPressed());
    EXPECT_LT(g->tint().r, 1) << "darker while held";
    EXPECT_EQ(g->color(), (Color{1, 0.5f, 0, 1})) << "the colour itself is untouched";
    b.OnPointerUp(down);
    EXPECT_EQ(g->tint(), Color::white());
    b.SetInteractable(false);
    // The disabled look lowers the tint's alpha, whereas the held look above is checked by its red
    // channel.
    EXPECT_LT(g->tint().a, 1);
}

TEST_F(ControlsTest, ListenersOwnedByADestroyedComponentAreDropped) {
    Button& b = Control<Button>("Play");
    auto& ownerGo = GameObject::Create("Owner");
    // The sprite renderer serves merely as a component that can own a listener; nothing is drawn
    // with it.
    auto& owner = ownerGo.AddComponent<SpriteRenderer>();
    int calls = 0;
    b.onClick.AddListener(&owner, [&] { ++calls; });
    b.Press();
    Destroy(&ownerGo);
    // Destroy is followed by a tick so that the destruction has gone through before the second
    // press. That press must leave the count at 1 and the event without listeners.
    Step();
    b.Press();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.onClick.listenerCount(), 0u);
}

TEST_F(ControlsTest, ToggleReportsOnlyRealChanges) {
    // Inside this test the name Step means this row type and hides the fixture's Step(), so a tick
    // can't be run here by that bare name.
    struct Step {
        const char* action;
        bool value;
    };
    // The value in a row is the state after its action. Starting from off, the reports are true,
    // false, then false and true from the two clicks; the repeated "set" rows and both "quiet"
    // rows add nothing. A click row must hold the opposite of the row before, since a tap flips
    // the toggle.
    const Step steps[] = {{"set", true}, {"set", false},   {"set", false},  {"quiet", true},
                          {"set", true}, {"click", false}, {"click", true}, {"quiet", true}};
    Toggle& t = Control<Toggle>("Music");
    auto& check = GameObject::Create("Checkmark", &t.transform());
    Image& mark = check.AddComponent<Image>();
    t.SetGraphic(&mark);
    std::vector<bool> reported;
    t.onValueChanged.AddListener([&](bool v) { reported.push_back(v); });
    std::vector<bool> expected;
    // Read from the toggle instead of assumed, so the expected list is right whichever state it
    // starts in.
    bool value = t.isOn();
    for (const Step& s : steps) {
        const std::string a = s.action;
        if (a == "set") t.SetIsOn(s.value);
        if (a == "quiet") t.SetIsOnWithoutNotify(s.value);
        if (a == "click") Tap(t);
        // Compares with the state before this action, so it must run before value is overwritten
        // on the next line. A quiet change is left out here but still moves value on, which is why
        // the "set" to true after it counts as no change.
        if (a != "quiet" && s.value != value) expected.push_back(s.value);
        value = s.value;
        EXPECT_EQ(t.isOn(), value) << a;
        EXPECT_EQ(mark.enabled(), value) << "the check mark shows the state";
    }
    EXPECT_EQ(reported, expected);
}

TEST_F(ControlsTest, ClickThroughTheEventSystemReachesTheTopButton) {
    // The tests that use simulated input call this before their first press.
    InputModule::Instance();
    // Both buttons are centred: the back one covers x 340 to 940, the front one 540 to 740. The
    // tap at x 890 therefore hits the back one alone, and the middle belongs to the front one,
    // which was created later.
    Button& back = Control<Button>("Back", {600, 400});
    Button& front = Control<Button>("Front", {200, 100});
    int backClicks = 0, frontClicks = 0;
    back.onClick.AddListener([&] { ++backClicks; });
    front.onClick.AddListener([&] { ++frontClicks; });
    // Press and release get a tick each, so the event system sees them as two states of the
    // pointer and not as one that has already ended.
    auto tap = [&](Vector2 p) {
        Input::SimulatePress(p);
        Step();
        Input::SimulateRelease();
        Step();
    };
    tap({640, 360});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0) << "the front button covers the back one";
    tap({640 + 250, 360});
    EXPECT_EQ(backClicks, 1);
    tap({20, 20});
    EXPECT_EQ(frontClicks + backClicks, 2) << "nothing under the corner";
}

// ------------------------------------------------------------- scroll view

class ScrollTest : public ControlsTest {
protected:
    // Builds a 400 x 300 view with a content object and five panels, and attaches the scroll
    // component last, when they are all in place. Tests that add panels afterwards run Step() or
    // Init() before they count on them.
    void SetUp() override {
        ControlsTest::SetUp();
        auto& view = GameObject::Create("Scroll", &canvas->transform());
        auto& vrt = view.AddComponent<RectTransform>();
        vrt.SetSizeDelta({400, 300});
        auto& content = GameObject::Create("Content", &view.transform());
        content.AddComponent<RectTransform>().SetSizeDelta({0, 300});
        for (int i = 0; i < 5; ++i) AddPanel(content.transform(), i);
        scroll = &view.AddComponent<ScrollSnap>();
        scroll->onPanelChanged.AddListener([this](int p) { changes.push_back(p); });
    }
    // The number goes into the name alone; the place in the panels list is what Offset() and the
    // checks use. Callers pass the next free number so that the two agree.
    void AddPanel(Transform& content, int i) {
        auto& p = GameObject::Create("Panel " + std::to_string(i), &content);
        p.AddComponent<RectTransform>().SetSizeDelta({300, 200});
        p.AddComponent<Image>();
        panels.push_back(&p);
    }
    // World x of a panel's centre minus the viewport's centre (0: centred).
    float Offset(int panel) {
        // The view is centred on a 1280-pixel-wide screen, hence 640. Panel 1 at rest starts at x
        // 890 and is 300 wide: 890 + 150 - 640 = 400, one viewport to the right.
        const Rect w =
            panels[static_cast<size_t>(panel)]->GetComponent<RectTransform>()->worldRect();
        return w.x + w.width * 0.5f - 640;
    }
    // Moves the pointer in equal steps with a tick after each, so frames sets the speed as well as
    // the duration: -150 over 10 frames goes 625, 610 and so on to 490. The snap that follows the
    // release still needs RunFor().
    void Drag(float dx, int frames = 10) {
        const Vector2 press{640, 360};
        PointerEventData down = At(press, press);
        scroll->OnPointerDown(down);
        for (int i = 1; i <= frames; ++i) {
            PointerEventData move = At({press.x + dx * i / frames, press.y}, press);
            scroll->OnDrag(move);
            Step();
        }
        PointerEventData up = At({press.x + dx, press.y}, press);
        scroll->OnPointerUp(up);
    }
    ScrollSnap* scroll = nullptr;
    // In order of creation, which is also the order of the panel numbers.
    std::vector<GameObject*> panels;
    // The panel numbers reported since SetUp, oldest first. Tests compare the whole list to catch
    // reports that are missing or doubled.
    std::vector<int> changes;
};

TEST_F(ScrollTest, PanelsAreLaidOutOneViewportApartWithTheFirstCentred) {
    EXPECT_EQ(scroll->panelCount(), 5);
    EXPECT_EQ(scroll->currentPanel(), 0);
    // The spacing is the view's width of 400, not the panel's 300, so the offsets are 0, 400, 800,
    // 1200 and 1600.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Offset(i), 400.0f * i, 1e-3) << i;
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScrollTest, GoToPanelSnapsThereAndReportsTheChangeOnce) {
    // The panel number and the report change within the call, while the content moves there over
    // snapDuration().
    scroll->GoToPanel(3);
    EXPECT_EQ(scroll->currentPanel(), 3) << "current at once";
    EXPECT_EQ(changes, std::vector<int>{3});
    EXPECT_GT(Offset(3), 1) << "still moving";
    RunFor(scroll->snapDuration() + 0.1f);
    EXPECT_NEAR(Offset(3), 0, 0.01);
    // Going to the panel that is already current must report nothing; 99 is cut to 4, the last of
    // five. Together they add a single entry to the list.
    scroll->GoToPanel(3);
    scroll->GoToPanel(99);
    RunFor(0.5f);
    EXPECT_EQ(scroll->currentPanel(), 4) << "clamped to the last";
    EXPECT_EQ(changes, (std::vector<int>{3, 4}));
    EXPECT_NEAR(Offset(4), 0, 0.01);
    scroll->SetPanelImmediate(1);
    EXPECT_NEAR(Offset(1), 0, 0.01) << "no tween";
}

TEST_F(ScrollTest, SwipesTurnOnePageAndShortDragsSnapBack) {
    struct Case {
        float dx;
        int frames;
        int expected;
    };
    // The rows run on one view, each from where the last one ended: 0, 1, 2, 2, 1, 3. A drag of
    // 150 is 0.375 of a page, which would round back to the same page, so it is the swipe that
    // turns it. The 700 drag reaches 1 + 1.75 = 2.75, and 3 is the nearest page.
    const Case cases[] = {
        {-150, 10, 1},               // far enough: next page
        {-150, 10, 2}, {30, 30, 2},  // slow and short: back to where it was
        {150, 10, 1},                // back a page
        {-700, 10, 3},               // a long drag lands where the content is (panel 3 of 1 + 1.75)
    };
    for (const Case& c : cases) {
        Drag(c.dx, c.frames);
        RunFor(0.5f);
        EXPECT_EQ(scroll->currentPanel(), c.expected) << "drag " << c.dx;
        EXPECT_NEAR(Offset(c.expected), 0, 0.01) << "drag " << c.dx;
    }
    EXPECT_EQ(changes.back(), 3);
}

// Fitted pages: as many whole slots as the viewport holds, spread over its
// width, after the leading empty slots; a page shows its panels whole and
// nothing of the others, a swipe turns a whole page, and a wider viewport
// holds more slots a page.
TEST_F(ScrollTest, FittedPagesShowWholePanelsOnlyAndASwipeTurnsAPage) {
    AddPanel(scroll->content()->transform(), 5);
    AddPanel(scroll->content()->transform(), 6);
    // Narrow enough for a slot: three slots over a width of 400 are about 133 each, so a panel of
    // 100 stays clear of the page's edges.
    for (GameObject* p : panels) p->GetComponent<RectTransform>()->SetSizeDelta({100, 200});
    scroll->SetPanelWidth(120);
    // Zero asks for as many slots as fit, instead of a fixed number.
    scroll->SetPanelsPerPage(0);
    scroll->SetLeadingSlots(1);
    Step();
    // 400 / 120 is 3.3, so three whole slots. One empty slot and seven panels make eight slots,
    // which need three pages: empty, 0, 1, then 2, 3, 4, then 5, 6.
    ASSERT_EQ(scroll->slotsPerPage(), 3);  // 400 / 120
    ASSERT_EQ(scroll->panelCount(), 3);    // 1 + 7 slots
    // Returns the panels that lie wholly inside the view, and on the way fails the test for a
    // panel that is neither inside nor outside, meaning one cut by an edge. The 0.01 allows for
    // rounding where a panel touches the edge.
    const auto shown = [&] {
        const Rect view = scroll->gameObject().GetComponent<RectTransform>()->worldRect();
        std::vector<int> whole;
        for (size_t i = 0; i < panels.size(); ++i) {
            const Rect r = panels[i]->GetComponent<RectTransform>()->worldRect();
            const bool inside = r.x >= view.x - 0.01f && r.xMax() <= view.xMax() + 0.01f;
            const bool outside = r.xMax() <= view.x + 0.01f || r.x >= view.xMax() - 0.01f;
            EXPECT_TRUE(inside || outside) << "panel " << i << " is cut by the edge";
            if (inside) whole.push_back(static_cast<int>(i));
        }
        return whole;
    };
    EXPECT_EQ(shown(), (std::vector<int>{0, 1})) << "after the leading slot";
    Drag(-150);
    RunFor(0.5f);
    EXPECT_EQ(scroll->currentPanel(), 1);
    EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4}));
    Drag(-150);
    RunFor(0.5f);
    EXPECT_EQ(shown(), (std::vector<int>{5, 6}));
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));

    // 700 / 120 gives five slots, so the eight slots now fill two pages. The first holds the empty
    // slot and panels 0 to 3.
    scroll->gameObject().GetComponent<RectTransform>()->SetSizeDelta({700, 300});
    Step();
    EXPECT_EQ(scroll->slotsPerPage(), 5);
    EXPECT_EQ(scroll->panelCount(), 2);
    scroll->SetPanelImmediate(0);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ScrollTest, DragsPastTheEndsResistAndComeBack) {
    // To the right there is no page before the first. Twice the distance that turns a page
    // elsewhere must leave the panel number alone and report nothing.
    Drag(300);
    EXPECT_EQ(scroll->currentPanel(), 0);
    RunFor(0.5f);
    EXPECT_NEAR(Offset(0), 0, 0.01);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScrollTest, WheelStepsAndADisabledViewIgnoresInput) {
    PointerEventData e = At({640, 360}, {640, 360});
    // A negative wheel step goes to the next panel and a positive one back. The number changes at
    // once, so no time has to pass between the two.
    scroll->OnScroll(e, {0, -1});
    EXPECT_EQ(scroll->currentPanel(), 1);
    scroll->OnScroll(e, {0, 1});
    EXPECT_EQ(scroll->currentPanel(), 0);
    // The handlers are called directly, so the view itself has to refuse them while disabled.
    // GoToPanel() is not input and still works, its snap included.
    scroll->SetEnabled(false);
    scroll->OnScroll(e, {0, -1});
    Drag(-200);
    RunFor(0.5f);
    EXPECT_EQ(scroll->currentPanel(), 0);
    scroll->GoToPanel(2);
    RunFor(0.5f);
    EXPECT_EQ(scroll->currentPanel(), 2) << "code still moves a disabled view";
}

TEST_F(ScrollTest, EndlessScrollWrapsBothWaysAndCanBeInitialisedAgain) {
    auto& ext = scroll->gameObject().AddComponent<InfiniteScroll>();
    ASSERT_TRUE(ext.Init());
    EXPECT_TRUE(scroll->endless());
    scroll->PreviousPanel();
    RunFor(0.5f);
    EXPECT_EQ(scroll->currentPanel(), 4) << "left of the first is the last";
    EXPECT_NEAR(Offset(4), 0, 0.01);
    // The first panel has to be moved round to the right of the last one, or there would be a gap
    // beside it at the wrap.
    EXPECT_NEAR(Offset(0), 400, 0.01) << "the first sits right of it";
    // Two calls without a wait between them: the second counts from the new current panel, not
    // from where the content is, so 4 goes to 0 and then to 1.
    scroll->NextPanel();
    scroll->NextPanel();
    RunFor(0.5f);
    EXPECT_EQ(scroll->currentPanel(), 1);
    EXPECT_NEAR(Offset(1), 0, 0.01);
    // Panels added later join after Init.
    AddPanel(scroll->content()->transform(), 5);
    // The second Init() takes in the panel added since the first; the count goes from 5 to 6.
    ASSERT_TRUE(ext.Init());
    EXPECT_EQ(scroll->panelCount(), 6);
    scroll->GoToPanel(5);
    RunFor(0.5f);
    EXPECT_NEAR(Offset(5), 0, 0.01);
    EXPECT_EQ(changes.back(), 5);
}

TEST_F(ScrollTest, DragOnAButtonInsideScrollsInsteadOfClicking) {
    InputModule::Instance();
    auto& button = panels[0]->AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Input::SimulatePress({640, 360});
    Step();
    // Ten moves of 20 pixels take the pointer from 640 to 440, half a page to the left. The press
    // began on the button, yet the drag must go to the view around it and cost the button its
    // click.
    for (int i = 1; i <= 10; ++i) {
        Input::SimulateMove({640.0f - 20 * i, 360});
        Step();
    }
    Input::SimulateRelease();
    Step();
    RunFor(0.5f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scroll->currentPanel(), 1);
    Input::SimulatePress({640, 360});
    Step();
    Input::SimulateRelease();
    Step();
    EXPECT_EQ(clicks, 0) << "panel 1 has no button";
    // Brings the button back under the pointer without a snap to wait for, so the same tap that
    // hit nothing on panel 1 now clicks.
    scroll->SetPanelImmediate(0);
    Input::SimulatePress({640, 360});
    Step();
    Input::SimulateRelease();
    Step();
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
}

// ------------------------------------------------------------------ tweens

TEST_F(ControlsTest, ColourFadeAndAnchorTweensReachTheirEnds) {
    Image& img = Control<Image>("Dim", {100, 100});
    img.SetColor({0, 0, 0, 0});
    auto& labelGo = GameObject::Create("Label", &canvas->transform());
    Text& label = labelGo.AddComponent<Text>("Hi");
    auto& spriteGo = GameObject::Create("Sprite");
    SpriteRenderer& sprite = spriteGo.AddComponent<SpriteRenderer>();
    sprite.SetColor({1, 0, 0, 1});
    RectTransform& rt = *img.rectTransform();

    Tweens::Color(img, {0, 0, 0, 0.75f}, 0.5f);
    Tweens::Fade(label, 0.25f, 0.5f);
    Tweens::Fade(sprite, 0, 0.5f);
    // OutBack runs past its target before it settles, so the position is checked after the end and
    // not on the way.
    Tweens::AnchorPos(rt, {0, 1500}, 0.5f).SetEase(Ease::OutBack);
    // Half of the 0.5 seconds. The bounds are wide, so they show that the tween is under way
    // without fixing its curve. The 0.3 seconds that follow bring the total to 0.55, past the end.
    RunFor(0.25f);
    EXPECT_GT(img.color().a, 0.1f);
    EXPECT_LT(img.color().a, 0.75f);
    RunFor(0.3f);
    EXPECT_NEAR(img.color().a, 0.75f, 1e-4);
    EXPECT_NEAR(label.color().a, 0.25f, 1e-4);
    EXPECT_EQ(label.color().r, 1) << "a fade keeps the colour";
    EXPECT_NEAR(sprite.color().a, 0, 1e-4);
    EXPECT_EQ(sprite.color().r, 1);
    EXPECT_NEAR(rt.anchoredPosition().y, 1500, 1e-2);
}

TEST_F(ControlsTest, TweensOfADestroyedElementStop) {
    Image& img = Control<Image>("Gone", {100, 100});
    Tween t = Tweens::Fade(img, 0, 1);
    Destroy(&img.gameObject());
    // Well short of the tween's 1 second, so it can't have ended by itself; it is inactive because
    // its image is gone.
    RunFor(0.2f);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
