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

TEST(CurveTest, MidpointControlGivesTheStraightSegment) {
    const Vector2 a{0, 0}, b{10, 4};
    const Vector2 p = colouring::InputController::Curve(0.25f, a, (a + b) * 0.5f, b);
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace colouring_tests
