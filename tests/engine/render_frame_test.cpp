// Headless rendering: cameras, sprite drawing and its order, render
// targets, materials and blend modes, and frames read back as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color Grey{0.5f, 0.5f, 0.5f, 1};

// A solid sprite of w x h pixels (100 pixels per unit: w/100 world units wide).
std::shared_ptr<Sprite> Solid(Color c, int w = 100, int h = 100) {
    return Sprite::Create(Texture2D::Create(w, h, c));
}

// Alpha is compared too, which the tests reading render targets rely on. The tolerance of 0.02 is
// about five steps of an 8-bit channel.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult ColorIs(Color actual, Color expected) {
    // Returning a result instead of a bool puts both colours into the failure message.
    if (Near(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual << ", expected " << expected;
}

class RenderTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The renderer module is added once and found again by later tests through instance().
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        // When this fails, the test framework skips the test body, so no test runs with a null
        // camera.
        ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        camera->SetBackgroundColor(Grey);
    }

    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> s, Vector3 pos) {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(pos);
        return go.AddComponent<SpriteRenderer>(std::move(s));
    }

    // The colour at a screen point (pixels, origin bottom-left) of a fresh frame.
    Color PixelAt(Vector2 screen) {
        Step();
        auto frame = Renderer::instance()->CaptureFrame();
        EXPECT_TRUE(frame);
        // EXPECT_TRUE does not leave the function, so the null frame has to be caught here before
        // it is read.
        if (!frame) return Color::clear();
        // The casts cut off the fraction. Valid pixels end at width - 1, so a point exactly on the
        // right or top edge of the view has no pixel to read.
        return frame->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // The point is mapped before PixelAt runs its tick, so the camera must not move during that
    // tick.
    Color PixelAtWorld(Vector3 world) { return PixelAt(camera->WorldToScreenPoint(world).XY()); }

    Camera* camera = nullptr;
};

// ------------------------------------------------------------------ camera

TEST_F(RenderTest, CameraMapsTheViewOfSize72OntoTheScreen) {
    struct Case {
        Vector3 world;
        Vector2 screen;
    };
    // 1280 x 720 with half-height 7.2: 50 pixels per world unit, 12.8 units to each side.
    const Case cases[] = {
        {{0, 0, 0}, {640, 360}},
        {{-12.8f, -7.2f, 0}, {0, 0}},
        {{12.8f, 7.2f, 0}, {1280, 720}},
        {{1, 2, 0}, {690, 460}},
    };
    // The last case by hand: 640 + 1 * 50 = 690 and 360 + 2 * 50 = 460.
    for (const Case& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world;
        EXPECT_NEAR(s.z, 10, 1e-5) << "depth from the camera at z = -10";
        // ScreenToWorldPoint takes the distance from the camera as z. A depth of 10 from z = -10
        // leads back to the plane z = 0.
        Vector3 back = camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, 0, 1e-5);
    }
}

TEST_F(RenderTest, ScreenWorldRoundTripHoldsForMovedAndTurnedCameras) {
    struct Case {
        Vector3 cameraPos;
        float rotation;
        float aspect;  // 0: the screen's
    };
    const Case cases[] = {{{0, 0, -10}, 0, 0},
                          {{5, -3, -10}, 0, 0},
                          {{2, 1, -5}, 30, 0},
                          {{0, 0, -10}, 90, 0},
                          {{1, 1, -10}, 0, 4.0f / 3}};
    const Vector3 points[] = {{0, 0, 0}, {3.5f, -2.25f, 0}, {-11, 6, 0}};
    for (const Case& c : cases) {
        camera->transform().SetPosition(c.cameraPos);
        camera->transform().SetEulerAngles({0, 0, c.rotation});
        // An aspect that was set stays until it is reset, so a case that wants the screen's own
        // has to ask for it. Without the reset, a case added after the 4:3 one would inherit that
        // ratio.
        if (c.aspect > 0)
            camera->SetAspect(c.aspect);
        else
            camera->ResetAspect();
        for (Vector3 p : points) {
            Vector3 s = camera->WorldToScreenPoint(p);
            // The depth of 7 is deliberately not the true distance. An orthographic view must
            // return the same x and y regardless, and z = -3 for a camera at -10 or 2 for one at
            // -5.
            Vector3 w = camera->ScreenToWorldPoint({s.x, s.y, 7});
            EXPECT_NEAR(w.x, p.x, 1e-3) << "camera " << c.cameraPos << " rot " << c.rotation;
            EXPECT_NEAR(w.y, p.y, 1e-3);
            EXPECT_NEAR(w.z, c.cameraPos.z + 7, 1e-4) << "z is the camera's plus the depth";
        }
    }
}

TEST_F(RenderTest, ViewportCornersAreTheViewEdgesAndDepthDoesNotMoveXY) {
    // The two corners use different depths, 3 and 30, yet both must land on the edges of the same
    // view. Half the width is 7.2 * 16 / 9 = 12.8.
    Vector3 lo = camera->ViewportToWorldPoint({0, 0, 3});
    Vector3 hi = camera->ViewportToWorldPoint({1, 1, 30});
    EXPECT_NEAR(lo.x, -12.8f, 1e-4);
    EXPECT_NEAR(lo.y, -7.2f, 1e-4);
    EXPECT_NEAR(hi.x, 12.8f, 1e-4);
    EXPECT_NEAR(hi.y, 7.2f, 1e-4);
    EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-5);
    // No aspect was set on the camera, so it takes the new screen's: 1080 / 2400 = 0.45. Half the
    // width then shrinks to 7.2 * 0.45 = 3.24 units while the height of the view stays.
    Screen::SetResolution(1080, 2400);
    EXPECT_NEAR(camera->aspect(), 0.45f, 1e-5) << "the aspect follows the screen";
    EXPECT_NEAR(camera->ViewportToWorldPoint({1, 0.5f, 0}).x, 7.2f * 0.45f, 1e-4);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), camera);
    auto& other = GameObject::Create("Other");
    auto& untagged = other.AddComponent<Camera>();
    // With the tagged camera off, the other is the only enabled one left, and its missing tag must
    // still rule it out.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    other.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &untagged);
    // This time the whole object is switched off and not the component: a camera on an inactive
    // object must not be found either.
    other.SetActive(false);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
}

// ---------------------------------------------------------------- drawing

TEST_F(RenderTest, SavedFrameShowsTheRedSpriteWhereItIsDrawn) {
    // Frames have their origin at the bottom left. The sprite covers x from 690 to 790 and y from
    // 385 to 435, so (692, 387) is two pixels inside its corner, while x = 686 and y = 439 are
    // four pixels outside.
    AddSprite(Solid(Red, 200, 100), {2, 1, 0});  // 2 x 1 units around (2, 1)
    Step();
    const std::string path = harness().dataDir() + "/frame.png";
    ASSERT_TRUE(Renderer::instance()->SaveScreenshotPNG(path));
    // The file is read back and checked instead of the frame in memory, so a picture written
    // upside down would be noticed: the sprite lies above the middle of the screen.
    auto png = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 1280);
    EXPECT_EQ(png->height(), 720);
    // (2, 1) is at pixel (740, 410); the sprite spans 100 x 50 pixels around it.
    EXPECT_TRUE(ColorIs(png->GetPixel(740, 410), Red));
    EXPECT_TRUE(ColorIs(png->GetPixel(692, 387), Red)) << "inside the lower-left corner";
    EXPECT_TRUE(ColorIs(png->GetPixel(686, 410), Grey)) << "just left of the sprite";
    EXPECT_TRUE(ColorIs(png->GetPixel(740, 439), Grey)) << "just above the sprite";
    EXPECT_TRUE(ColorIs(png->GetPixel(5, 5), Grey)) << "background";
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenDepth) {
    struct Side {
        const char* layer;
        int order;
        float z;
    };
    struct Case {
        const char* name;
        Side red, blue;
        Color onTop;
    };
    // In the first, second and fourth case the weaker keys speak for the other sprite. In the
    // first, blue has the higher order (50 against 0) and is nearer (-5 against 0), so only the
    // layer can put red on top.
    const Case cases[] = {
        {"later layer wins", {"Foreground", 0, 0}, {"Default", 50, -5}, Red},
        {"higher order wins", {"Default", 3, 5}, {"Default", 2, -5}, Red},
        {"nearer (smaller z) wins", {"Default", 0, 1}, {"Default", 0, -1}, Blue},
        {"background layer goes under", {"Background", 9, -9}, {"Default", 0, 0}, Blue},
    };
    for (const Case& c : cases) {
        SpriteRenderer& r = AddSprite(Solid(Red), {0, 0, c.red.z});
        r.SetSortingLayerName(c.red.layer);
        r.SetSortingOrder(c.red.order);
        // Red covers x from -0.5 to 0.5 and blue from 0 to 1. They overlap at 0.25, and each is
        // alone at -0.4 and 0.9. The last two points show that both were drawn at all.
        SpriteRenderer& b = AddSprite(Solid(Blue), {0.5f, 0, c.blue.z});
        b.SetSortingLayerName(c.blue.layer);
        b.SetSortingOrder(c.blue.order);
        EXPECT_TRUE(ColorIs(PixelAtWorld({0.25f, 0, 0}), c.onTop)) << c.name;
        EXPECT_TRUE(ColorIs(PixelAtWorld({-0.4f, 0, 0}), Red)) << c.name << ": red alone";
        EXPECT_TRUE(ColorIs(PixelAtWorld({0.9f, 0, 0}), Blue)) << c.name << ": blue alone";
        // Both are removed before the next case, whose sprites take the same places.
        DestroyImmediate(&r.gameObject());
        DestroyImmediate(&b.gameObject());
    }
}

TEST_F(RenderTest, RotationScaleAndFlipFollowTheTransformExactly) {
    // A 4 x 1 bar turned by 90 degrees stands upright.
    SpriteRenderer& bar = AddSprite(Solid(Red, 400, 100), {0, 0, 0});
    // The turned bar reaches 2 units up and down but only 0.5 to the sides, so 1.8 is inside along
    // y and outside along x.
    bar.transform().SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 1.8f, 0}), Red));
    EXPECT_TRUE(ColorIs(PixelAtWorld({1.8f, 0, 0}), Grey));
    // Scaled by 2 it reaches 3.8 units up.
    bar.transform().SetLocalScale({2, 1, 1});
    // The scale acts along the bar's own x axis before the rotation, which makes it 8 long and
    // lets it reach 4 units up. Applied after the rotation, it would have widened the bar and left
    // the height at 2.
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 3.8f, 0}), Red));
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 4.2f, 0}), Grey));
    DestroyImmediate(&bar.gameObject());

    // A picture red on the left half, blue on the right, mirrored by flipX.
    auto tex = Texture2D::Create(100, 100, Red);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) tex->SetPixel(x, y, Blue);
    SpriteRenderer& halves = AddSprite(Sprite::Create(tex), {0, 0, 0});
    EXPECT_TRUE(ColorIs(PixelAtWorld({-0.3f, 0, 0}), Red));
    halves.SetFlipX(true);
    EXPECT_TRUE(ColorIs(PixelAtWorld({-0.3f, 0, 0}), Blue));
    EXPECT_TRUE(ColorIs(PixelAtWorld({0.3f, 0, 0}), Red));
}

TEST_F(RenderTest, ColourAlphaAndCullingMaskDecideWhatShows) {
    SpriteRenderer& s = AddSprite(Solid(Color::white()), {0, 0, 0});
    s.SetColor({1, 0, 0, 0.5f});  // half red over grey
    // Half of the paint and half of the grey: red is 0.5 * 1 + 0.5 * 0.5 = 0.75, the other two are
    // 0.5 * 0.5 = 0.25.
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), {0.75f, 0.25f, 0.25f, 1}));
    s.SetColor(Green);
    s.gameObject().SetLayer(5);
    // The mask holds one bit per layer, and this one has all bits set but that of layer 5.
    camera->SetCullingMask(~(1u << 5));
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Grey)) << "layer 5 is culled";
    camera->SetCullingMask(1u << 5);
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Green));
    // The mask still shows layer 5 alone, so grey can now come only from the disabled renderer.
    s.SetEnabled(false);
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Grey)) << "a disabled renderer draws nothing";
}

TEST_F(RenderTest, BoundsAreWorldBoxesOfTheDrawnSprite) {
    // With the pivot at the lower-left corner, the 2 x 1 sprite placed at (1, 1) spans x from 1 to
    // 3 and y from 1 to 2.
    auto sprite = Sprite::Create(Texture2D::Create(200, 100), {0, 0, 200, 100}, {0, 0});
    SpriteRenderer& r = AddSprite(sprite, {1, 1, 2});
    Bounds b = r.bounds();
    EXPECT_NEAR(b.min.x, 1, 1e-5);
    EXPECT_NEAR(b.min.y, 1, 1e-5);
    EXPECT_NEAR(b.max.x, 3, 1e-5);
    EXPECT_NEAR(b.max.y, 2, 1e-5);
    // Turned about the pivot, the far corner (2, 1) goes to (-1, 2). Moved by (1, 1), the box runs
    // from x = 0 to 1 and from y = 1 to 3.
    r.transform().SetEulerAngles({0, 0, 90});
    b = r.bounds();
    EXPECT_NEAR(b.min.x, 0, 1e-5);
    EXPECT_NEAR(b.max.y, 3, 1e-5);
    r.SetFlipX(true);
    // The rotation is taken back so that the flip acts alone. The local span 0 to 2 becomes -2 to
    // 0, which is -1 to 1 in the world.
    r.transform().SetEulerAngles({0, 0, 0});
    b = r.bounds();
    EXPECT_NEAR(b.min.x, -1, 1e-5) << "flipX mirrors about the pivot";
    EXPECT_NEAR(b.max.x, 1, 1e-5);
}

TEST_F(RenderTest, SmallPicturesShareOneBatchAndChangedPixelsShowNextFrame) {
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < 40; ++i) {
        // The widths run from 20 to 59 and the colours differ too, so these are 40 separate
        // pictures. The vector keeps them at hand, since the first one is changed further down.
        textures.push_back(Texture2D::Create(20 + i, 20, Color{i / 40.0f, 0, 1, 1}));
        AddSprite(Sprite::Create(textures.back()), {-10.0f + i * 0.5f, 3, 0})
            .SetSortingOrder(i % 3);  // interleaved in drawing order
    }
    Step();
    Renderer::instance()->RenderFrame();  // headless ticks draw only frames that are read
    // The orders 0, 1 and 2 mix the pictures in the drawing sequence, so a single draw call is
    // possible only if they share one texture.
    EXPECT_EQ(Renderer::instance()->stats().drawCalls, 1) << "40 textures, one batch";
    SpriteRenderer& s = AddSprite(Sprite::Create(textures[0]), {0, 0, 0});
    // The first picture is 0.2 units wide and plain blue, as its red part is 0 / 40. Scaled by 5
    // it covers one unit, well below the row of sprites at y = 3.
    s.transform().SetLocalScale({5, 5, 1});
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Blue));
    textures[0]->Fill(Green);
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Green)) << "re-uploaded after the change";
}

TEST_F(RenderTest, MagnifiedPictureEdgesDoNotPickUpTheirNeighbours) {
    auto red = Texture2D::Create(4, 4, Red);
    auto blue = Texture2D::Create(4, 4, Blue);  // likely placed right beside red
    AddSprite(Sprite::Create(blue), {5, 5, 0});
    SpriteRenderer& s = AddSprite(Sprite::Create(red), {0, 0, 0});
    s.transform().SetLocalScale({100, 100, 1});  // 4 x 4 units, 200 pixels
    // The sprite ends at 2, so 1.98 is one screen pixel from its edge. A texel covers 50 screen
    // pixels here, and filtering that close to the border would reach beyond the picture if
    // nothing held it back.
    for (Vector3 p : {Vector3{1.98f, 0, 0}, Vector3{-1.98f, 0, 0}, Vector3{0, 1.98f, 0},
                      Vector3{0, -1.98f, 0}, Vector3{1.98f, 1.98f, 0}})
        EXPECT_TRUE(ColorIs(PixelAtWorld(p), Red)) << p;
}

// --------------------------------------------------- targets and materials

TEST_F(RenderTest, CameraWithTargetDrawsIntoItAndNotOnScreen) {
    auto target = RenderTexture::Create(64, 32);
    auto& go = GameObject::Create("Target camera");
    go.transform().SetPosition({0, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.SetOrthographicSize(1);
    cam.SetBackgroundColor(Blue);
    cam.SetTargetTexture(target);
    // This camera sees layer 3 alone, while the main camera sees it at first and then has it
    // masked out. The target must show the sprite even when the screen does not.
    cam.SetCullingMask(1u << 3);
    AddSprite(Solid(Red), {0, 0, 0}).gameObject().SetLayer(3);
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Red)) << "the main camera sees every layer";
    camera->SetCullingMask(~(1u << 3));
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0, 0}), Grey));
    Texture2D read(1, 1);
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_EQ(read.width(), 64);
    EXPECT_EQ(read.height(), 32);
    // The target is 64 x 32 for a view of 4 x 2 units, which is 16 pixels per unit. The sprite
    // covers x from 24 to 40 and y from 8 to 24.
    EXPECT_TRUE(ColorIs(read.GetPixel(32, 16), Red));
    EXPECT_TRUE(ColorIs(read.GetPixel(2, 2), Blue)) << "outside the 1 x 1 sprite (view 4 x 2)";
}

TEST_F(RenderTest, RenderTargetShownAsASpriteKeepsItsTopUp) {
    // A camera looking at a red-over-blue picture far away renders it into a target...
    auto target = RenderTexture::Create(32, 32);
    auto& go = GameObject::Create("Target camera");
    go.transform().SetPosition({100, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.SetOrthographicSize(0.5f);
    cam.SetAspect(1);
    cam.SetTargetTexture(target);
    auto tex = Texture2D::Create(100, 100, Blue);  // fills the 1 x 1 view
    // Row 0 is the bottom, so rows 50 to 99 are the upper half.
    for (int y = 50; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tex->SetPixel(x, y, Red);
    AddSprite(Sprite::Create(tex), {100, 0, 0});
    // ...and the target, shown as a sprite in front of the main camera, is red on top.
    AddSprite(Sprite::Create(target), {0, 0, 0});
    Step();  // the target is drawn in this frame, shown from the next
    // The target has 32 pixels and is shown 0.32 units high, so it ends at 0.16 and both points at
    // 0.1 lie inside it.
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, 0.1f, 0}), Red));
    EXPECT_TRUE(ColorIs(PixelAtWorld({0, -0.1f, 0}), Blue));
}

TEST_F(RenderTest, DisabledCameraDrawsOnlyWhenAskedToRender) {
    auto target = RenderTexture::Create(16, 16);
    auto& go = GameObject::Create("On request");
    go.transform().SetPosition({0, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.SetBackgroundColor(Green);
    cam.SetTargetTexture(target);
    cam.SetEnabled(false);
    // The tick shows that a disabled camera stays out of the normal drawing: the target must still
    // be as it was created.
    Step();
    Texture2D read(1, 1);
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_TRUE(ColorIs(read.GetPixel(8, 8), Color::clear())) << "a new target starts transparent";
    // Render draws at once, so the target can be read without another tick.
    ASSERT_TRUE(cam.Render());
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_TRUE(ColorIs(read.GetPixel(8, 8), Green));
}

TEST_F(RenderTest, MaterialTintAndScrollingOffsetOfARepeatingTexture) {
    auto tex = Texture2D::Create(100, 100, Red);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) tex->SetPixel(x, y, Blue);
    // The offset pushes texture coordinates past 1. At x = 0.3 the coordinate is 0.8 + 0.5 = 1.3,
    // which wraps to 0.3 in the red half; at x = -0.3 it is 0.2 + 0.5 = 0.7, in the blue half.
    tex->SetWrapMode(TextureWrapMode::Repeat);
    SpriteRenderer& r = AddSprite(Sprite::Create(tex), {0, 0, 0});
    r.material().SetMainTextureOffset({0.5f, 0});
    EXPECT_TRUE(ColorIs(PixelAtWorld({-0.3f, 0, 0}), Blue)) << "shifted by half a texture";
    EXPECT_TRUE(ColorIs(PixelAtWorld({0.3f, 0, 0}), Red)) << "wrapped round";
    r.material().SetColor(Color{1, 1, 1, 0});
    EXPECT_TRUE(ColorIs(PixelAtWorld({0.3f, 0, 0}), Grey)) << "_Color alpha 0 hides it";
    // The changes above went through material(), so the renderer must hold its own copy by now.
    // Otherwise they would show on other sprites that use the shared default.
    EXPECT_NE(r.sharedMaterial(), Material::DefaultSprite()) << "material() made an instance";
    EXPECT_TRUE(Material::DefaultSprite()->IsPlainSprite()) << "the shared default is untouched";
}

TEST_F(RenderTest, DrawMeshBlendsIntoTheActiveTarget) {
    struct Case {
        const char* name;
        BlendMode blend;
        Color start, paint, expected;
    };
    // Reverse subtract takes the paint from what is there, alpha included: (1, 1, 1, 1) - (1, 0,
    // 0, 1) = (0, 1, 1, 0). The opaque case keeps the paint's alpha of 0.25 unblended.
    const Case cases[] = {
        {"alpha", BlendMode::Alpha, Color::white(), {1, 0, 0, 0.5f}, {1, 0.5f, 0.5f, 1}},
        {"additive", BlendMode::Additive, {0, 0, 0.5f, 1}, {1, 0, 0, 1}, {1, 0, 0.5f, 1}},
        {"reverse subtract erases",
         BlendMode::ReverseSubtract,
         Color::white(),
         {1, 0, 0, 1},
         {0, 1, 1, 0}},
        {"opaque replaces", BlendMode::Opaque, Color::white(), {0, 0, 1, 0.25f}, {0, 0, 1, 0.25f}},
    };
    auto target = RenderTexture::Create(8, 8);
    Mesh quad;
    quad.SetVertices({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    // The two triangles share the diagonal from (0, 0) to (8, 8), and the pixel read below lies on
    // it. Were it blended twice, the alpha case would give 0.25 for green and blue instead of 0.5.
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    for (const Case& c : cases) {
        // Target and view are shared drawing state, so each case sets both before it clears and
        // draws and puts both back afterwards. In the pixel view, vertex coordinates are pixels of
        // the target, and the quad covers all of it.
        Graphics::SetRenderTarget(target);
        Graphics::SetPixelView();
        Graphics::Clear(c.start);
        Material m{std::string(Shaders::UnlitColor)};
        m.SetColor(c.paint);
        Graphics::DrawMesh(quad, Affine2D{}, m, c.blend);
        Graphics::SetRenderTarget(nullptr);
        Graphics::ResetView();
        Texture2D read(1, 1);
        ASSERT_TRUE(read.ReadPixels(*target));
        EXPECT_TRUE(ColorIs(read.GetPixel(4, 4), c.expected)) << c.name;
    }
}

TEST_F(RenderTest, BrushMaterialTakesItsBlendOperationFromBlendOp) {
    auto target = RenderTexture::Create(4, 4);
    Mesh quad;
    quad.SetVertices({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    quad.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    Material brush{std::string(Shaders::Brush)};
    brush.SetTexture("_BrushTex", Texture2D::Create(2, 2, Color::white()));
    brush.SetColor("_BrushColor", Green);
    Graphics::SetRenderTarget(target);
    Graphics::SetPixelView();
    Graphics::Clear(Color::white());
    brush.SetInt("_BlendOp", 2);  // reverse subtract: dst - src
    // No blend mode is passed, so the operation comes from the material. White less opaque green
    // leaves (1, 0, 1, 0).
    Graphics::DrawMesh(quad, Affine2D{}, brush);
    Graphics::SetRenderTarget(nullptr);
    Graphics::ResetView();
    Texture2D read(1, 1);
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_TRUE(ColorIs(read.GetPixel(2, 2), {1, 0, 1, 0}));
}

TEST_F(RenderTest, MeshRendererDrawsItsMeshWithTheMaterialTexture) {
    auto mesh = Mesh::Create();
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    auto& go = GameObject::Create("Mesh");
    MeshRenderer& mr = go.AddComponent<MeshRenderer>(mesh);
    auto mat = Material::Create(std::string(Shaders::UnlitTransparent));
    mat->SetMainTexture(Texture2D::Create(2, 2, Blue));
    mr.SetMaterial(mat);
    // The mesh is 2 x 2 units around the origin, so 0.9 is inside its corner and 1.2 is past its
    // side.
    EXPECT_TRUE(ColorIs(PixelAtWorld({0.9f, 0.9f, 0}), Blue));
    EXPECT_TRUE(ColorIs(PixelAtWorld({1.2f, 0, 0}), Grey));
    // The mesh has four vertices, so index 7 points at none. The pixel read lies in the half the
    // old first triangle covered, so it turns grey only if the old triangles are gone as well.
    mesh->SetTriangles({0, 1, 7});
    EXPECT_TRUE(ColorIs(PixelAtWorld({0.5f, -0.5f, 0}), Grey)) << "a broken mesh draws nothing";
}

TEST_F(RenderTest, BlitCopiesATextureStretchedIntoATarget) {
    auto tex = Texture2D::Create(2, 2, Red);
    tex->SetPixel(0, 1, Blue);  // top-left
    auto target = RenderTexture::Create(8, 8);
    Graphics::Blit(*tex, *target);
    Texture2D read(1, 1);
    ASSERT_TRUE(read.ReadPixels(*target));
    tex->SetFilterMode(FilterMode::Point);
    // Each of the 2 x 2 source pixels stretches over 4 x 4 target pixels. The two points lie near
    // opposite outer corners, away from the borders where colours may mix.
    EXPECT_TRUE(ColorIs(read.GetPixel(1, 6), Blue)) << "top-left stays top-left";
    EXPECT_TRUE(ColorIs(read.GetPixel(6, 1), Red));
}

TEST_F(RenderTest, FramesFollowTheScreenSize) {
    Screen::SetResolution(300, 200);
    Step();
    auto frame = Renderer::instance()->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 300);
    EXPECT_EQ(frame->height(), 200);
    // The folders do not exist, so saving has to report failure through its return value and name
    // the path in the log, where the next check looks for it.
    EXPECT_FALSE(
        Renderer::instance()->SaveScreenshotPNG(harness().dataDir() + "/no/such/dir/x.png"));
    EXPECT_TRUE(log().Contains("no/such/dir/x.png"));
}

}  // namespace
