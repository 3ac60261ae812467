// Interface layout: canvas scale factors, rectangle arithmetic, canvases
// placing their trees, drawing of images and labels, and hit testing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/animation/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/Harness.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Checks how interface rectangles are worked out from anchors, pivots and canvas scale, and that
// drawing and hit testing agree with them. The base fixture builds scaled canvases and elements; a
// second one adds the renderer and reads single pixels of captured frames, which this helper
// compares by red, green and blue without alpha. After a change the layout tests call
// UpdateLayout() or ForceUpdateCanvases() before they read world rectangles, while the drawing
// tests run a tick and capture a frame. Elements start centred on their parent, so at scale 1 the
// expected pixels follow from 640, 360 and half the element's size.
bool Near(Color a, Color b, float t = 0.02f) {
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

class UiTest : public testing_harness::HarnessTest {
protected:
    // An overlay canvas scaled for a reference resolution.
    Canvas& MakeCanvas(Vector2 reference = {1280, 720}, float match = 0.5f) {
        // The scaler sits on the canvas's own object. The layout is run once at the end so that
        // the scale factor is set when the caller gets the canvas; elements added later need
        // another update.
        auto& go = GameObject::Create("Canvas");
        Canvas& c = go.AddComponent<Canvas>();
        auto& s = go.AddComponent<CanvasScaler>();
        s.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        s.SetReferenceResolution(reference);
        s.SetMatchWidthOrHeight(match);
        c.UpdateLayout();
        return c;
    }
    // Sets the size and leaves anchors and pivot as they come, so the element sits in the middle
    // of its parent until a test changes them.
    RectTransform& Element(Transform& parent, const char* name, Vector2 size = {100, 100}) {
        auto& go = GameObject::Create(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        return rt;
    }
    // Returns the image; its rectangle is reached through rectTransform(), and its transform can
    // be the parent of further elements.
    Image& ImageOn(Transform& parent, const char* name, Vector2 size, Color c) {
        RectTransform& rt = Element(parent, name, size);
        Image& img = rt.gameObject().AddComponent<Image>();
        img.SetColor(c);
        return img;
    }
};

TEST_F(UiTest, ScaleFactorBlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        Vector2 reference, screen;
        float match, expected;
    };
    // The factor is the width ratio to the power (1 - match) times the height ratio to the power
    // match. For 800 x 600 on 1600 x 600 the ratios are 2 and 1: match 0.5 gives 1.414 and match
    // 0.25 gives 1.682, where a plain average would give 1.5 and 1.75. Match 1 takes the height
    // alone: 2400 / 1920 = 1.25.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 0.5f, 1},
        {{1280, 720}, {2560, 1440}, 0.3f, 2},
        {{1080, 1920}, {1080, 2400}, 1, 1.25f},
        {{1080, 1920}, {1080, 2400}, 0, 1},
        {{800, 600}, {1600, 600}, 0.5f, std::sqrt(2.0f)},
        {{800, 600}, {1600, 600}, 0.25f, std::pow(2.0f, 0.75f)},
    };
    for (const Case& c : cases) {
        // The scaler works without a game object or canvas here, because the screen size is passed
        // in.
        CanvasScaler s;
        s.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        s.SetReferenceResolution(c.reference);
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-4)
            << c.reference << " on " << c.screen << " match " << c.match;
    }
    // With no mode set, the scaler returns its fixed factor whatever the screen size is.
    CanvasScaler constant;
    constant.SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(constant.ComputeScaleFactor({4000, 3000}), 1.5f);
}

TEST_F(UiTest, RectFollowsAnchorsPivotAndSizeDelta) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;              // in the element's own space
        Vector2 localPosition;  // relative to the 800 x 600 parent's centre pivot
    };
    // The size is the anchors' share of the parent plus sizeDelta: with margins, 800 - 40 = 760
    // and 600 - 20 = 580. The rectangle then starts at minus pivot times size. The position is the
    // anchor point plus the anchored position, seen from the parent's centre: the top-left corner
    // is (-400, 300), and adding (15, -10) gives (-385, 290).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-400, -300, 800, 600}, {0, 0}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -20},
         {0, 0},
         {-380, -290, 760, 580},
         {0, 0}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {120, 80},
         {15, -10},
         {0, -80, 120, 80},
         {-385, 290}},
        {"bottom strip",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 120},
         {0, 0},
         {-400, 0, 800, 120},
         {0, -300}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {50, 50},
         {-5, 0},
         {-50, -25, 50, 50},
         {395, 0}},
    };
    // There is no canvas in this tree. The rectangles follow from the parent's size alone and are
    // up to date right after the setters.
    auto& root = GameObject::Create("Root");
    auto& parent = root.AddComponent<RectTransform>();
    parent.SetSizeDelta({800, 600});
    for (const Case& c : cases) {
        RectTransform& rt = Element(root.transform(), c.name);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt.rect(), c.rect) << c.name;
        EXPECT_EQ(rt.transform().localPosition().XY(), c.localPosition) << c.name;
        // Reading the anchored position back must undo the conversion to a local position that the
        // line above checks.
        EXPECT_EQ(rt.anchoredPosition(), c.anchored) << c.name;
    }
}

TEST_F(UiTest, OffsetsAndSizeSettersKeepTheOtherEdges) {
    auto& root = GameObject::Create("Root");
    root.AddComponent<RectTransform>().SetSizeDelta({800, 600});
    RectTransform& rt = Element(root.transform(), "panel");
    // Fills the 800 x 600 parent, so both offsets start at the parent's corners. Insets of 10 and
    // 30 leave 760 across, and 20 and 40 leave 540 in height; setting the upper offset must not
    // move the lower one.
    rt.Stretch();
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.rect().width, 760.0f);
    EXPECT_EQ(rt.rect().height, 540.0f);
    EXPECT_EQ(rt.offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt.offsetMax(), (Vector2{-30, -40}));
    rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    EXPECT_EQ(rt.rect().width, 300.0f);
    // With stretched anchors sizeDelta is the difference from the parent: 300 - 800 = -500.
    EXPECT_EQ(rt.sizeDelta().x, -500.0f);
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionAndResizesKeepIt) {
    auto& root = GameObject::Create("Root");
    auto& parent = root.AddComponent<RectTransform>();
    parent.SetSizeDelta({800, 600});
    RectTransform& rt = Element(root.transform(), "corner");
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetAnchoredPosition({-50, -50});
    // The anchor is the parent's upper right corner, (400, 300) from its centre, and 50 less on
    // both axes gives (350, 250).
    EXPECT_EQ(rt.transform().localPosition().XY(), (Vector2{350, 250}));
    // The position is changed behind the rectangle's back, so the anchored position has to be
    // worked out from it: 300 - 400 and 200 - 300 are both -100.
    rt.transform().SetLocalPosition({300, 200, 0});  // a move tween, say
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{-100, -100}));
    parent.SetSizeDelta({1000, 800});
    // The parent has grown and no canvas is there to lay the tree out, so the element is told to
    // place itself again. The corner is now at (500, 400); keeping the -100 offsets puts it at
    // (400, 300).
    rt.Refresh();
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{-100, -100})) << "anchored to the corner";
    EXPECT_EQ(rt.transform().localPosition().XY(), (Vector2{400, 300}));
}

TEST_F(UiTest, OverlayCanvasPutsElementsAtScreenPixels) {
    // Both ratios to the reference are 1.5, so the match value makes no difference here.
    Screen::SetResolution(1920, 1080);
    Canvas& canvas = MakeCanvas({1280, 720}, 0.5f);
    EXPECT_NEAR(canvas.scaleFactor(), 1.5f, 1e-5);
    RectTransform& corner = Element(canvas.transform(), "top-right", {100, 100});
    corner.SetAnchors({1, 1}, {1, 1});
    // With the pivot in the same corner as the anchors, an anchored position of zero lays the
    // element's right and top edges on the screen's edges.
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({0, 0});
    canvas.UpdateLayout();
    const Rect world = corner.worldRect();
    EXPECT_NEAR(world.x, 1920 - 150, 1e-3) << "100 canvas units are 150 pixels";
    EXPECT_NEAR(world.yMax(), 1080, 1e-3);
    EXPECT_NEAR(world.width, 150, 1e-3);
    // The scale falls back to 1. The element keeps its 100 units, now 100 pixels, and must still
    // touch the right edge.
    Screen::SetResolution(1280, 720);
    canvas.UpdateLayout();
    EXPECT_NEAR(corner.worldRect().xMax(), 1280, 1e-3) << "follows the new screen size";
    EXPECT_NEAR(corner.worldRect().width, 100, 1e-3);
}

TEST_F(UiTest, CameraCanvasPutsElementsInWorldUnits) {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({3, 0, -10});
    Camera& cam = camGo.AddComponent<Camera>();
    // The orthographic size is half the view's height, so the view is 14.4 high and, at 16:9, 25.6
    // wide. Its right edge lies 12.8 from the camera, at x 3 + 12.8 = 15.8.
    cam.SetOrthographicSize(7.2f);
    Canvas& canvas = MakeCanvas({1280, 720});
    // MakeCanvas() has already laid the canvas out as an overlay. The mode and camera set here
    // reach the elements with the next UpdateLayout().
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&cam);
    RectTransform& rt = Element(canvas.transform(), "right edge", {128, 72});
    rt.SetAnchors({1, 0.5f}, {1, 0.5f});
    rt.SetPivot({1, 0.5f});
    canvas.UpdateLayout();
    const Rect w = rt.worldRect();
    EXPECT_NEAR(w.xMax(), 3 + 12.8f, 1e-3) << "the view's right edge";
    EXPECT_NEAR(w.width, 2.56f, 1e-3) << "a tenth of the view's 25.6 units";
    EXPECT_NEAR(rt.transform().position().z, 0, 1e-4) << "plane distance 10 from the camera";
}

// The layout stands still while nothing changes; each kind of change after
// such an idle stretch must still reach the rectangles and the hit test.
TEST_F(UiTest, LayoutFollowsEachKindOfChangeAfterStandingStill) {
    // Pointers into the tree of the case being run, so that a change can reach whichever part it
    // is about.
    struct Scene {
        Canvas* canvas;
        CanvasScaler* scaler;
        RectTransform* panel;
        RectTransform* box;
        Image* corner;
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        float xMax, width;  // the corner's right edge and width afterwards, screen pixels
    };
    // Screen 1920 x 1080 for 1280 x 720: 1.5 pixels per canvas unit. The
    // corner is 100 units at the top-right of a panel that fills the canvas.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, 1920, 150},
        {"panel shrinks",
         [](Scene& s) {
             s.panel->SetSizeDelta({-200, -100});
         },
         1770, 150},
        {"screen grows", [](Scene&) { Screen::SetResolution(2560, 1440); }, 2560, 200},
        {"scaler reference",
         [](Scene& s) {
             s.scaler->SetReferenceResolution({640, 360});
         },
         1920, 300},
        {"scaler disabled", [](Scene& s) { s.scaler->SetEnabled(false); }, 1920, 100},
        {"canvas object moved",
         [](Scene& s) {
             // The canvas object's position belongs to the layout, so the move must be undone by
             // the next update and the corner end up where it was.
             s.canvas->transform().SetPosition({0, 0, 0});
         },
         1920, 150},
        {"corner moves into the box",
         [](Scene& s) { s.corner->transform().SetParent(&s.box->transform(), false); }, 1260, 150},
        {"box grows around the corner",
         [](Scene& s) {
             s.corner->transform().SetParent(&s.box->transform(), false);
             // Lets the layout come to rest again after the new parent, so that the growth of the
             // box is the one change still to be noticed.
             Canvas::ForceUpdateCanvases();
             Canvas::ForceUpdateCanvases();
             s.box->SetSizeDelta({600, 400});
         },
         1410, 150},
    };
    for (const Case& c : cases) {
        // One case leaves the screen at 2560 x 1440, so the size is set anew before the canvas is
        // made.
        Screen::SetResolution(1920, 1080);
        Scene s{};
        s.canvas = &MakeCanvas({1280, 720}, 0.5f);
        s.scaler = s.canvas->gameObject().GetComponent<CanvasScaler>();
        s.panel = &Element(s.canvas->transform(), "panel");
        s.panel->Stretch();
        // Neither the panel nor the box has an image, so the corner is the one thing in the tree
        // that a raycast can hit.
        s.box = &Element(s.canvas->transform(), "box", {400, 400});
        s.corner = &ImageOn(s.panel->transform(), "corner", {100, 100}, Color::white());
        RectTransform& rt = *s.corner->rectTransform();
        rt.SetAnchors({1, 1}, {1, 1});
        rt.SetPivot({1, 1});
        rt.SetAnchoredPosition({0, 0});
        // Repeated updates without a change bring the layout to its idle state. A change that
        // fails to end that state would leave the old rectangle and be caught below.
        for (int i = 0; i < 3; ++i) Canvas::ForceUpdateCanvases();  // stands still
        c.apply(s);
        Canvas::ForceUpdateCanvases();
        const Rect r = rt.worldRect();
        EXPECT_NEAR(r.xMax(), c.xMax, 1e-3) << c.change;
        EXPECT_NEAR(r.width, c.width, 1e-3) << c.change;
        const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // Hit testing is asked at the new centre as well, since it could still be working with the
        // old rectangle when worldRect() is already right.
        EXPECT_EQ(Canvas::Raycast(centre), &s.corner->gameObject()) << c.change;
        // The canvases of earlier cases stay until the test ends. Left active, their corners could
        // cover this spot and take the next raycast.
        s.canvas->gameObject().SetActive(false);  // out of the next case's way
    }
}

class UiDrawTest : public UiTest {
protected:
    // The renderer is an engine module that outlives a single test, so it is added when none
    // exists yet and otherwise used as it is.
    void SetUp() override {
        UiTest::SetUp();
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
    }
    // Runs a tick first so that changes made since the last call are laid out, then draws a new
    // frame. Successive calls therefore show successive states of the scene.
    Color PixelAt(Vector2 screen) {
        Step();
        auto frame = Renderer::instance()->CaptureFrame();
        return frame ? frame->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y))
                     : Color::clear();
    }
};

TEST_F(UiDrawTest, ImagesDrawInTreeOrderOverTheWorld) {
    Canvas& canvas = MakeCanvas();
    Image& back = ImageOn(canvas.transform(), "back", {400, 400}, {1, 0, 0, 1});
    Image& front = ImageOn(canvas.transform(), "front", {100, 100}, {0, 0, 1, 1});
    EXPECT_TRUE(Near(PixelAt({640, 360}), {0, 0, 1, 1})) << "later sibling on top";
    // x 790 lies in the back image, which covers 440 to 840, and outside the front one, which
    // covers 590 to 690.
    EXPECT_TRUE(Near(PixelAt({640 + 150, 360}), {1, 0, 0, 1}));
    // Makes the blue image the first child, so it is drawn before the red one and disappears
    // beneath it.
    front.transform().SetAsFirstSibling();
    EXPECT_TRUE(Near(PixelAt({640, 360}), {1, 0, 0, 1}));
    back.SetColor({1, 0, 0, 0});
    EXPECT_TRUE(Near(PixelAt({640, 360}), {0, 0, 1, 1})) << "transparent images show what is under";
    // Hides one image through its object and the other through its component; both ways must keep
    // it out of the frame.
    back.gameObject().SetActive(false);
    front.SetEnabled(false);
    EXPECT_TRUE(Near(PixelAt({640, 360}), {0, 0, 0, 1})) << "nothing left: no camera, black frame";
}

TEST_F(UiDrawTest, SlicedImageKeepsItsCornersAndFilledImageShowsItsPart) {
    Canvas& canvas = MakeCanvas();
    Image& panel = ImageOn(canvas.transform(), "panel", {600, 300}, Color::white());
    // Drawn sliced, the corners keep their 24 units while the middle stretches. Stretched as a
    // whole, 64 units to 600, a corner would be 225 wide and the left edge would no longer look
    // straight.
    panel.SetSprite(Sprite::RoundedRect(64, 64, 24));
    panel.SetType(ImageType::Sliced);
    // Corners are cut by the 24-unit radius; just inside the straight edge is filled.
    EXPECT_TRUE(Near(PixelAt({640 - 299, 360 - 149}), {0, 0, 0, 1})) << "the corner is round";
    EXPECT_TRUE(Near(PixelAt({640 - 295, 360}), {1, 1, 1, 1})) << "the left edge is straight";
    panel.SetType(ImageType::Filled);
    panel.SetSprite(nullptr);
    // A quarter of 600 is 150, filled from the left edge at x 340 up to 490. The probe at 440 is
    // inside that part and the one at 540 is past it.
    panel.SetFillAmount(0.25f);
    EXPECT_TRUE(Near(PixelAt({640 - 200, 360}), {1, 1, 1, 1})) << "the left quarter shows";
    EXPECT_TRUE(Near(PixelAt({640 - 100, 360}), {0, 0, 0, 1}));
}

TEST_F(UiDrawTest, MaskClipsItsChildren) {
    Canvas& canvas = MakeCanvas();
    RectTransform& viewport = Element(canvas.transform(), "viewport", {200, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    ImageOn(viewport.transform(), "wide", {800, 100}, {0, 1, 0, 1});
    // The viewport covers x 540 to 740 and its child 240 to 1040. The probes at 730 and 750 are
    // both on the child, and the mask's edge runs between them.
    EXPECT_TRUE(Near(PixelAt({640 + 90, 360}), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt({640 + 110, 360}), {0, 0, 0, 1})) << "clipped at the viewport";
}

TEST_F(UiDrawTest, TextLabelsDrawInsideTheirRectangleAtTheirAlignment) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Element(canvas.transform(), "label", {400, 200});
    Text& text = rt.gameObject().AddComponent<Text>("W");
    text.SetFontSize(100);
    // Counts the bright pixels between two columns, the second one excluded, over the label's full
    // height of 260 to 460. The label spans x 440 to 840, so the tests look at a strip of 100
    // pixels at either end.
    auto inkIn = [&](float x0, float x1) {
        Step();
        auto frame = Renderer::instance()->CaptureFrame();
        int ink = 0;
        for (int y = 260; y < 460; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                if (frame->GetPixel(x, y).r > 0.5f) ++ink;
        return ink;
    };
    // The glyph must be in the strip on its own side and leave the opposite one empty, so a
    // centred label would fail as well.
    text.SetAlignment(TextAnchor::MiddleLeft);
    EXPECT_GT(inkIn(440, 540), 200);
    EXPECT_EQ(inkIn(740, 840), 0);
    text.SetAlignment(TextAnchor::MiddleRight);
    EXPECT_EQ(inkIn(440, 540), 0);
    EXPECT_GT(inkIn(740, 840), 200);
    text.SetColor({1, 1, 1, 0});
    // Looks across the whole label this time, so ink can't have gone unseen between the two
    // strips.
    EXPECT_EQ(inkIn(440, 840), 0) << "a transparent label shows nothing";
}

TEST_F(UiTest, RaycastFindsTheTopMostTargetAndHonoursFlags) {
    Canvas& low = MakeCanvas();
    Canvas& high = MakeCanvas();
    high.SetSortingOrder(5);
    Image& under = ImageOn(low.transform(), "under", {400, 400}, Color::white());
    Image& over = ImageOn(high.transform(), "over", {100, 100}, Color::white());
    Image& child = ImageOn(over.transform(), "child", {50, 50}, Color::white());
    // A null object means that the point must hit nothing.
    struct Probe {
        Vector2 screen;
        GameObject* expected;
    };
    auto check = [](const char* when, std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            EXPECT_EQ(Canvas::Raycast(p.screen), p.expected) << when << " at " << p.screen;
    };
    Image& sibling = ImageOn(low.transform(), "sibling", {400, 50}, Color::white());
    // Moves the strip to y 185 to 235, still over the lower part of the "under" image. The probe
    // at (790, 210) is on both, and the later sibling wins.
    sibling.transform().SetLocalPosition({0, -150, 0});
    check("all targets", {{{640, 360}, &child.gameObject()},
                          {{640 + 150, 360 - 150}, &sibling.gameObject()},
                          {{640 + 40, 360}, &over.gameObject()},
                          {{640 + 150, 360}, &under.gameObject()},
                          {{10, 10}, nullptr}});
    // The raycast passes through the child to the image beneath it, its parent, rather than
    // stopping at nothing.
    child.SetRaycastTarget(false);
    check("child is no target", {{{640, 360}, &over.gameObject()}});
    // Puts the whole canvas beneath the other one, so its images lose to "under" even though their
    // canvas was created later.
    high.SetSortingOrder(-1);
    check("high canvas below", {{{640, 360}, &under.gameObject()}});
    sibling.transform().SetAsFirstSibling();
    check("earlier sibling goes under", {{{640 + 150, 360 - 150}, &under.gameObject()}});
    // With "under" gone the ray goes on to the lower canvas. The child there is still no target,
    // so its parent is hit; the sibling strip does not reach y 360.
    under.gameObject().SetActive(false);
    check("under inactive", {{{640, 360}, &over.gameObject()}});
    // The last target at this point was in this canvas, so switching off its raycasts leaves
    // nothing to hit.
    high.SetRaycastEnabled(false);
    check("canvas off", {{{640, 360}, nullptr}});
    EXPECT_EQ(EventSystem::RaycastScreen({10, 10}), nullptr);
}

TEST_F(UiTest, RaycastIgnoresWhatAMaskHides) {
    Canvas& canvas = MakeCanvas();
    RectTransform& viewport = Element(canvas.transform(), "viewport", {200, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    Image& wide = ImageOn(viewport.transform(), "wide", {800, 100}, Color::white());
    // Both points are on the image, which reaches from x 240 to 1040. Only the first, at 730, is
    // inside the viewport's 540 to 740; the part at 790 is not drawn and must not catch the
    // pointer either.
    EXPECT_EQ(Canvas::Raycast({640 + 90, 360}), &wide.gameObject());
    EXPECT_EQ(Canvas::Raycast({640 + 150, 360}), nullptr);
}

}  // namespace
