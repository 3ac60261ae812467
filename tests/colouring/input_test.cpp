// Stroke input: which presses start a stroke, where stamp points go in the
// render camera's coordinates, and how far apart they are along a move.
#include <gtest/gtest.h>

#include "ColouringWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace colouring_tests {
namespace {

class InputTest : public ColouringWorld {
protected:
    void SetUp() override {
        ColouringWorld::SetUp();
        // Without brush rendering the queued points stay for the test to read.
        Destroy(rendering);
        Step();
        rendering = nullptr;
        PictureSettings settings;
        settings.position = {1, -0.5f, 0};
        picture = &AddPicture(settings);
    }
    Vector2 Screen(Vector3 world) { return mainCamera->WorldToScreenPoint(world).XY(); }
    colouring::Paintable* picture = nullptr;
};

TEST_F(InputTest, PressQueuesOneStampMappedOntoTheRenderView) {
    int found = 0;
    auto id = colouring::InputController::OnFoundPaintable().Subscribe([&] { ++found; });
    pointer->PressScreen(Screen(picture->transform().position()));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(input->ActivePaintable(), picture);
    ASSERT_EQ(input->Points().size(), 1u);
    const Vector3 p = input->Points()[0];
    EXPECT_NEAR(p.x, 0, 1e-3f) << "the picture's centre is the render view's origin";
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, RenderSize);
    pointer->MoveToScreen(Screen(picture->transform().position()));
    EXPECT_EQ(input->Points().size(), 1u) << "a held, unmoved pointer adds nothing";
    pointer->Release();
    EXPECT_EQ(input->ActivePaintable(), nullptr);

    // The picture's right edge (2.56 units wide) maps onto the view's right edge.
    input->Points().clear();
    pointer->Tap({1 + 1.279f, -0.5f, 0});  // just inside the collider
    ASSERT_EQ(input->Points().size(), 1u);
    EXPECT_NEAR(input->Points()[0].x, input->wWidth() / 2, 0.05f);
    EXPECT_NEAR(input->wWidth(), 2 * RenderSize * renderCamera->aspect(), 1e-4f);
    colouring::InputController::OnFoundPaintable().Unsubscribe(id);
}

TEST_F(InputTest, MovesAreStampedAtMostStepsPixelsApart) {
    input->steps = 10;
    const Vector2 start = Screen(picture->transform().position()) - Vector2{20, 0};
    pointer->PressScreen(start);
    input->Points().clear();
    pointer->MoveToScreen(start + Vector2{25, 0});
    // 25 pixels at steps 10: 3 stamps, at 0, 8.33 and 16.67 pixels; the end is next frame's start.
    ASSERT_EQ(input->Points().size(), 3u);
    const float unitsPerPixel = 2 * mainCamera->orthographicSize() / 720.0f;
    const float scale = unitsPerPixel * input->wWidth() / 2.56f;  // render units per screen pixel
    const float x0 = input->Points()[0].x;
    EXPECT_NEAR(input->Points()[1].x - x0, 8.333f * scale, 1e-3f);
    EXPECT_NEAR(input->Points()[2].x - x0, 16.667f * scale, 1e-3f);
    pointer->Release();
}

// Which presses start a stroke, by input kind and settings.
struct PressCase {
    const char* name;
    bool phone;  // touches instead of the mouse
    bool isEnabled;
    bool isContinuous;
    bool pictureOnLayer;  // the picture's layer is in the mouse's `layer` mask
    bool starts;          // the press finds the picture
    size_t pointsAfterDrag;
};

TEST_F(InputTest, PressesStartStrokesAsTheSettingsSay) {
    const PressCase cases[] = {
        {"mouse press and drag", false, true, true, true, true, 5},
        {"not continuous: only the press stamps", false, true, false, true, true, 1},
        {"mouse ignored while disabled", false, false, true, true, false, 0},
        {"touches paint while disabled", true, false, true, true, true, 5},
        {"mouse skips pictures off its layers", false, true, true, false, false, 0},
        {"touches find pictures on any layer", true, true, true, false, true, 5},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        Application::SetPlatform(c.phone ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer);
        input->isEnabled = c.isEnabled;
        input->isContinuous = c.isContinuous;
        input->steps = 10;
        picture->gameObject().SetLayer(3);
        input->layer = c.pictureOnLayer ? (1u << 3) : (1u << 4);
        input->Points().clear();
        const Vector2 from = Screen(picture->transform().position());
        pointer->PressScreen(from);
        EXPECT_EQ(input->ActivePaintable() == picture, c.starts);
        pointer->MoveToScreen(from + Vector2{40, 0});
        EXPECT_EQ(input->Points().size(), c.pointsAfterDrag);
        pointer->Release();
        EXPECT_EQ(input->ActivePaintable(), nullptr);
    }
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
}

TEST_F(InputTest, SecondPressOnTheSamePictureHasNoPreviousSurface) {
    pointer->Tap(picture->transform().position());
    pointer->Press(picture->transform().position());
    EXPECT_EQ(input->PrevPaintable(), nullptr)
        << "the release in between cleared the active surface";
    EXPECT_EQ(input->LastPaintable(), picture);
    pointer->Release();
}

TEST_F(InputTest, PressOffEveryPictureChangesNothing) {
    pointer->Tap({-4.5f, 4, 0});
    EXPECT_EQ(input->ActivePaintable(), nullptr);
    EXPECT_TRUE(input->Points().empty());
}

// Strokes that pass over picture edges, with brush rendering on: a picture
// is painted from where the stroke enters it, whoever's it started as.
class CrossingTest : public ColouringWorld {
protected:
    Vector2 Screen(Vector3 world) { return mainCamera->WorldToScreenPoint(world).XY(); }
    // Painted pixels (alpha above half) of the buffer's middle row, as [first, last] x.
    std::pair<int, int> PaintedSpan(const colouring::Paintable& p) {
        auto t = ReadBuffer(p);
        int first = -1, last = -1;
        for (int x = 0; x < t->width(); ++x)
            if (t->GetPixel(x, t->height() / 2).a > 0.5f) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
};

TEST_F(CrossingTest, AStrokeFromOutsidePaintsThePictureFromWhereItEnters) {
    brush->brushScale = 2;  // a stamp of about 10 buffer pixels
    PictureSettings settings;
    settings.position = {1, 0, 0};  // spans x from -0.28 to 2.28
    colouring::Paintable& p = AddPicture(settings);
    int found = 0;
    auto id = colouring::InputController::OnFoundPaintable().Subscribe([&] { ++found; });
    pointer->Press({-1.5f, 0, 0});
    EXPECT_EQ(input->ActivePaintable(), nullptr) << "the press is off the picture";
    for (float x = -1.2f; x <= 1.61f; x += 0.4f) pointer->MoveTo({x, 0, 0});
    EXPECT_EQ(found, 1) << "entering starts one stroke";
    EXPECT_EQ(input->ActivePaintable(), &p);
    pointer->Release();
    Step();
    const auto [first, last] = PaintedSpan(p);
    EXPECT_GE(first, 0) << "the picture is painted";
    EXPECT_LE(first, 8) << "from its left edge";
    // The stroke ends at x = 1.6, 188 of 256 pixels in; its last stamp is up
    // to one spacing (14 buffer pixels) before, and reaches 5 pixels on.
    EXPECT_NEAR(last, 182, 10);
    EXPECT_EQ(history->undoStack().size(), 1u) << "the entered stroke can be undone";
    colouring::InputController::OnFoundPaintable().Unsubscribe(id);
}

TEST_F(CrossingTest, AStrokeOverTwoPicturesPaintsBothAndEachUndoesOnItsOwn) {
    brush->brushScale = 2;
    PictureSettings left;
    left.name = "Left";
    left.position = {-1.5f, 0, 0};  // x from -2.78 to -0.22
    PictureSettings right;
    right.name = "Right";
    right.position = {1.5f, 0, 0};  // x from 0.22 to 2.78
    colouring::Paintable& a = AddPicture(left);
    colouring::Paintable& b = AddPicture(right);
    pointer->Press({-2, 0, 0});
    for (float x = -1.6f; x <= 2.01f; x += 0.4f) pointer->MoveTo({x, 0, 0});
    pointer->Release();
    Step();
    const auto [aFirst, aLast] = PaintedSpan(a);
    const auto [bFirst, bLast] = PaintedSpan(b);
    EXPECT_NEAR(aFirst, 78, 8) << "the left picture from the press";
    EXPECT_GE(aLast, 240) << "to its right edge";
    EXPECT_LE(bFirst, 8) << "the right picture from its left edge";
    EXPECT_NEAR(bLast, 172, 10) << "to the release";
    ASSERT_EQ(history->undoStack().size(), 2u);
    history->Undo();
    EXPECT_EQ(PaintedSpan(b).first, -1) << "the latest picture's part goes first";
    EXPECT_GE(PaintedSpan(a).first, 0);
    history->Undo();
    EXPECT_EQ(PaintedSpan(a).first, -1);
}

TEST(CurveTest, MidpointControlGivesTheStraightSegment) {
    const Vector2 a{0, 0}, b{10, 4};
    const Vector2 p = colouring::InputController::Curve(0.25f, a, (a + b) * 0.5f, b);
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace colouring_tests
