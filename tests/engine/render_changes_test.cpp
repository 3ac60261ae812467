// Drawing only what changed: unchanged frames are not drawn again, every
// kind of change is, headless frames are drawn when read, atlas pages grow
// with what they hold, and the software renderer draws what OpenGL draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"
#include "mixed_scene.h"

using namespace engine;

namespace {

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color Grey{0.5f, 0.5f, 0.5f, 1};

std::shared_ptr<Sprite> Solid(Color c, int w = 100, int h = 100) {
    return Sprite::Create(Texture2D::Create(w, h, c));
}

// Alpha is not compared, so two colours that differ only in alpha count as equal here.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

class ChangeTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // An instance that already exists is used again, so the module is not added twice.
        // Settings a test changes on the renderer can therefore reach a later test.
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        renderer = Renderer::instance();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use renderer and camera without checking them for null.
        ASSERT_TRUE(renderer->ok()) << "no headless graphics device";
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        camera->SetBackgroundColor(Grey);
    }
    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> s, Vector3 at) {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(at);
        return go.AddComponent<SpriteRenderer>(std::move(s));
    }
    // Reads the scene as it stands, without advancing the game, so the tests decide themselves
    // when a tick happens. The point is mapped with the camera's current position, and the cast
    // drops the fraction to get the pixel that contains it. The point has to be on screen.
    Color PixelAtWorld(Vector3 world) {
        auto frame = renderer->CaptureFrame();
        EXPECT_TRUE(frame);
        if (!frame) return Color::clear();
        const Vector3 s = camera->WorldToScreenPoint(world);
        return frame->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ChangeTest, EveryKindOfChangeIsDrawnAndNothingElse) {
    SpriteRenderer& sprite = AddSprite(Solid(Red), {0, 0, 0});
    // The pointer is kept because a later case changes these pixels behind the sprite's back. The
    // same holds for the render target below.
    auto picture = Texture2D::Create(50, 50, Blue);
    AddSprite(Sprite::Create(picture), {-5, 0, 0});
    auto target = RenderTexture::Create(32, 32);
    AddSprite(Sprite::Create(target), {5, 0, 0}).transform().SetLocalScale({3, 3, 1});
    auto& label = GameObject::Create("Label").AddComponent<TextMesh>("A");
    label.transform().SetPosition({0, 4, 0});
    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetPositions({{-3, -4, 0}, {3, -4, 0}});
    line.SetWidth(0.3f);

    struct Case {
        std::string change;
        std::function<void()> apply;
    };
    // The cases run in order on one scene and their effects add up, so the order matters: "sprite
    // shown" is a change only because the case before it hid the sprite. A new case has to set a
    // value that differs from the current one.
    const Case cases[] = {
        {"sprite colour", [&] { sprite.SetColor(Green); }},
        {"sprite moved",
         [&] {
             sprite.transform().SetPosition({0.5f, 0, 0});
         }},
        {"sprite turned",
         [&] {
             sprite.transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"sprite hidden", [&] { sprite.SetEnabled(false); }},
        {"sprite shown", [&] { sprite.SetEnabled(true); }},
        {"texture pixels", [&] { picture->Fill(Red); }},
        {"label text", [&] { label.SetText("B"); }},
        {"line point",
         [&] {
             line.SetPosition(1, {3, -3, 0});
         }},
        {"camera moved",
         [&] {
             camera->transform().SetPosition({0.25f, 0, -10});
         }},
        {"background", [&] { camera->SetBackgroundColor(Blue); }},
        {"drawn into a shown target",
         [&] {
             // The target is unset again at once, so that the frames that follow go to the screen.
             // Neither a renderer nor a transform is touched here; the changed target alone must
             // cause the redraw.
             Graphics::SetRenderTarget(target);
             Graphics::Clear(Green);
             Graphics::SetRenderTarget(nullptr);
         }},
    };
    // The first frame draws the freshly built scene and its result is not checked. RenderFrame
    // returns whether it drew, so the second call sets the baseline of an unchanged scene.
    renderer->RenderFrame();
    EXPECT_FALSE(renderer->RenderFrame()) << "nothing changed";
    for (const Case& c : cases) {
        c.apply();
        EXPECT_TRUE(renderer->RenderFrame()) << c.change << " is drawn";
        // The second call shows that the change was used up by one drawing. A change mark that is
        // never cleared would pass the line above and fail here.
        EXPECT_FALSE(renderer->RenderFrame()) << "after " << c.change << ", nothing changed";
    }
    // The return values tell only that something was drawn, so two of the changes are checked by
    // their pixels as well. The camera has moved by 0.25 meanwhile, which the mapping in
    // PixelAtWorld takes into account.
    EXPECT_TRUE(Near(PixelAtWorld({5, 0, 0}), Green)) << "the target's new pixels show";
    EXPECT_TRUE(Near(PixelAtWorld({-5, 0, 0}), Red)) << "the texture's new pixels show";
}

TEST_F(ChangeTest, HeadlessTicksDrawOnlyFramesThatAreRead) {
    SpriteRenderer& sprite = AddSprite(Solid(Color::white()), {0, 0, 0});
    sprite.SetColor(Red);
    // The counter runs on across tests that share a renderer, so differences are compared and not
    // absolute values.
    const long before = renderer->totals().drawn;
    RunFrames(10);
    EXPECT_EQ(renderer->totals().drawn, before) << "nobody read a frame";
    EXPECT_TRUE(Near(PixelAtWorld({0, 0, 0}), Red)) << "reading draws the current state";
    sprite.SetColor(Blue);
    Step();
    EXPECT_TRUE(Near(PixelAtWorld({0, 0, 0}), Blue));
    // Taken after the blue frame was read. The next read finds nothing changed and must return the
    // same picture without adding to the counter.
    const long read = renderer->totals().drawn;
    EXPECT_TRUE(Near(PixelAtWorld({0, 0, 0}), Blue));
    EXPECT_EQ(renderer->totals().drawn, read) << "reading an unchanged frame draws nothing";

    renderer->SetDrawEveryFrame(true);
    RunFrames(5);
    EXPECT_EQ(renderer->totals().drawn, read + 5) << "the switch draws every tick";
    // Switched back because the renderer may be used again by the next test, which expects ticks
    // that do not draw.
    renderer->SetDrawEveryFrame(false);
}

TEST_F(ChangeTest, ReadingACameraTargetDrawsItFirst) {
    auto target = RenderTexture::Create(16, 16);
    auto& go = GameObject::Create("Target camera");
    go.transform().SetPosition({100, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    // A view of 1 x 1 unit, which the sprite of 100 pixels fills completely. At x = 100 it lies
    // far outside the main camera's view, which ends at 12.8.
    cam.SetOrthographicSize(0.5f);
    cam.SetAspect(1);
    cam.SetTargetTexture(target);
    SpriteRenderer& seen = AddSprite(Solid(Color::white()), {100, 0, 0});
    seen.SetColor(Red);
    Step();
    Texture2D read(1, 1);
    // No frame is captured between the tick and this read, so the read itself has to bring the
    // target up to date.
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_TRUE(Near(read.GetPixel(8, 8), Red));
    seen.SetColor(Green);
    Step();
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_TRUE(Near(read.GetPixel(8, 8), Green)) << "the change reached the target";
}

TEST_F(ChangeTest, AtlasPagesGrowWithWhatTheyHoldAndKeepTheirPictures) {
    // A fresh device starts with no pages (pages live as long as the device).
    Window::Close();
    // The device is new but the renderer object is the same one, so the pointer held by the
    // fixture stays in use.
    ASSERT_TRUE(Window::Open(RendererOptions{}.window));
    renderer->RenderFrame();
    EXPECT_EQ(renderer->stats().atlasBytes, 0u);
    AddSprite(Solid(Red, 40, 40), {-8, 4, 0});
    renderer->RenderFrame();
    constexpr size_t Row = 2048 * 4;  // bytes of one row of a page
    EXPECT_EQ(renderer->stats().atlasBytes, 256 * Row) << "a small picture takes a small page";
    // 80 pictures of 100 x 100 fill four shelves of 102 rows under the first
    // one of 42: the page doubles to 512 rows, the first picture kept in place.
    for (int i = 0; i < 80; ++i)
        AddSprite(Solid(Color(0, static_cast<float>(i) / 80, 1, 1), 100, 100),
                  {-12.0f + static_cast<float>(i % 20) * 1.2f,
                   -6.0f + static_cast<float>(i / 20) * 1.2f, 0});
    renderer->RenderFrame();
    // A page 2048 wide takes 20 pictures of 102 per shelf, so 80 of them need four shelves.
    // Together with the first shelf that is 42 + 4 * 102 = 450 rows, too many for 256 but within
    // 512.
    EXPECT_EQ(renderer->stats().atlasBytes, 512 * Row);
    EXPECT_TRUE(Near(PixelAtWorld({-8, 4, 0}), Red)) << "placed before the page grew";
    // The pictures differ in their green part, i / 80, so a picture that shows another one's place
    // in the page is noticed. This is i = 0, plain blue, and the last one checked is i = 79, in
    // column 19 of row 3.
    EXPECT_TRUE(Near(PixelAtWorld({-12, -6, 0}), Blue));
    EXPECT_TRUE(
        Near(PixelAtWorld({-12 + 19 * 1.2f, -6 + 3 * 1.2f, 0}), Color(0, 79.0f / 80, 1, 1)));
}

// Pictures that can be remade keep no memory copy once the device holds
// them, whether on an atlas page (small) or a texture of their own (wide), and
// a new device draws them again from the remade pixels.
TEST_F(ChangeTest, RemakeablePicturesLetTheirPixelsGoOnceUploadedAndComeBackOnANewDevice) {
    auto small = Sprite::RoundedRect(60, 60, 10, Red);
    auto wide = Sprite::RoundedRect(2400, 100, 20, Blue);
    AddSprite(small, {-8, 4, 0});
    AddSprite(wide, {0, -4, 0});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first device" : "after the device was made again");
        renderer->RenderFrame();
        for (const auto& s : {small, wide}) {
            const auto* t = s->texture()->asTexture2D();
            ASSERT_TRUE(t);
            EXPECT_TRUE(t->pixelsReleased()) << t->width() << " wide";
        }
        EXPECT_TRUE(Near(PixelAtWorld({-8, 4, 0}), Red));
        EXPECT_TRUE(Near(PixelAtWorld({0, -4, 0}), Blue));
        Window::Close();
        ASSERT_TRUE(Window::Open(RendererOptions{}.window));
    }
}

// The same scene drawn by both renderers: sprites (turned, scaled, half
// transparent), text, a line and a masked sprite.
class RendererComparisonTest : public ChangeTest {
protected:
    void TearDown() override {
        // Later tests expect the default OpenGL renderer.
        Window::Open(RendererOptions{}.window);
        ChangeTest::TearDown();
    }
    std::shared_ptr<Texture2D> Draw() {
        auto frame = renderer->CaptureFrame();
        EXPECT_TRUE(frame);
        return frame;
    }
    void Build() { testing_harness::BuildMixedScene(); }
};

TEST_F(RendererComparisonTest, SoftwareRendererDrawsTheFrameOpenGLDraws) {
    Build();
    auto gl = Draw();
    WindowOptions software = RendererOptions{}.window;
    software.renderer = RendererKind::Software;
    ASSERT_TRUE(Window::Open(software));
    // If the window fell back to OpenGL, the test would compare OpenGL with itself and pass
    // without having tested anything.
    ASSERT_EQ(Window::rendererName(), "software");
    auto sw = Draw();
    ASSERT_TRUE(gl && sw);
    // The loops below run over the first frame's size and index both frames with it.
    ASSERT_EQ(gl->width(), sw->width());
    ASSERT_EQ(gl->height(), sw->height());
    // Edges are rasterised and sampled a little differently: most pixels
    // match closely, and no area differs as a whole.
    int off = 0;
    const int total = gl->width() * gl->height();
    for (int y = 0; y < gl->height(); ++y)
        for (int x = 0; x < gl->width(); ++x)
            if (!Near(gl->GetPixel(x, y), sw->GetPixel(x, y), 0.1f)) ++off;
    // At 1280 x 720 there are 921600 pixels, so fewer than 9216 may be off by more than 0.1.
    EXPECT_LT(off, total / 100) << off << " of " << total << " pixels differ";
    // Chosen inside flat areas, where a tighter tolerance holds: blue over red, blue over the
    // background at (-5.5, 1.9), two points on the masked sprite, the bend of the line and the
    // middle of the screen.
    const Vector2 points[] = {{-6, 3}, {-5.5f, 1.9f}, {6, -3}, {8.2f, -3}, {-4, -5}, {0, 0}};
    for (const Vector2& p : points) {
        const Vector3 s = camera->WorldToScreenPoint({p.x, p.y, 0});
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        EXPECT_TRUE(Near(gl->GetPixel(x, y), sw->GetPixel(x, y), 0.03f))
            << "at " << p.x << ", " << p.y << ": " << gl->GetPixel(x, y) << " vs "
            << sw->GetPixel(x, y);
    }
}

// Large textured quads, as a backdrop or a video behind the scene draws them:
// the software renderer's triangle path read past such textures (garbled
// edges, a crash once the texture had pages of its own). Each case is drawn
// by both renderers over a four-colour texture, so a texel read from the
// wrong place shows.
TEST_F(RendererComparisonTest, SoftwareRendererDrawsLargeTexturesAsOpenGLDoes) {
    struct Case {
        const char* name;
        int width, height;
        Vector3 at;
        float scale, degrees;
        bool flipX;
    };
    // The view is 25.6 x 14.4 units. The video frame is 12.8 x 7.2 scaled by 2 and fits it
    // exactly, as does the 720 x 1280 picture once turned by 90 degrees. The 2700 x 1500 one is 27
    // x 15 and reaches past the edges.
    const Case cases[] = {
        {"full-screen video frame", 1280, 720, {0, 0, 0}, 2, 0, false},
        {"backdrop larger than the screen", 2700, 1500, {2, 1, 0}, 1, 0, false},
        {"turned backdrop reaching past the edges", 640, 360, {0, 0, 0}, 4.5f, 5, false},
        {"mirrored backdrop", 640, 360, {-3, 0, 0}, 2, 0, true},
        {"upside-down backdrop", 1280, 720, {1, -1, 0}, 1.5f, 180, false},
        {"backdrop on its side", 720, 1280, {0, 0, 0}, 2, 90, false},
    };
    const WindowOptions opengl = RendererOptions{}.window;
    WindowOptions software = opengl;
    software.renderer = RendererKind::Software;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = Texture2D::Create(c.width, c.height);
        const Color quarter[4] = {Red, Green, Blue, Color(1, 1, 0, 1)};
        // Multiplying before the integer division gives 0 for the left half and 1 for the right:
        // with width 1280, x = 639 gives 0 and x = 640 gives 1. Dividing first would give 0
        // throughout. The upper half adds 2, so yellow is at the top right.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                texture->SetPixel(x, y, quarter[(x * 2 / c.width) + 2 * (y * 2 / c.height)]);
        texture->Apply();
        SpriteRenderer& backdrop = AddSprite(Sprite::Create(texture), c.at);
        backdrop.transform().SetLocalScale({c.scale, c.scale, 1});
        backdrop.transform().SetLocalEulerAngles({0, 0, c.degrees});
        backdrop.SetFlipX(c.flipX);
        // The case before left the software renderer open, so OpenGL has to be opened again each
        // time.
        ASSERT_TRUE(Window::Open(opengl));
        auto gl = Draw();
        ASSERT_TRUE(Window::Open(software));
        ASSERT_EQ(Window::rendererName(), "software");
        auto sw = Draw();
        ASSERT_TRUE(gl && sw);
        int off = 0;
        const int total = gl->width() * gl->height();
        for (int y = 0; y < gl->height(); ++y)
            for (int x = 0; x < gl->width(); ++x)
                if (!Near(gl->GetPixel(x, y), sw->GetPixel(x, y), 0.1f)) ++off;
        EXPECT_LT(off, total / 200) << off << " of " << total << " pixels differ";
        // The loop runs no ticks, so the backdrop is removed at once. Otherwise it would still lie
        // in the picture of the next case.
        DestroyImmediate(&backdrop.gameObject());
    }
}

// Scaled pictures with a tint, soft edges and fading, the way game pieces
// are drawn: the software renderer draws them from copies at their drawn
// size with the tint made part of the copy and their opaque middle copied
// without blending. Each case lies over a backdrop of changing colour, so an
// edge copied instead of blended, or a stale tint, shows against OpenGL.
TEST_F(RendererComparisonTest, SoftwareRendererDrawsTintedScaledPicturesAsOpenGLDoes) {
    // A backdrop going from dark to light both ways (one of pixel-sized
    // pieces would differ at each piece's edge between the renderers).
    auto ramp = Texture2D::Create(2, 2);
    ramp->SetPixel(0, 0, Color(0.1f, 0.1f, 0.2f, 1));
    ramp->SetPixel(1, 0, Color(0.9f, 0.2f, 0.6f, 1));
    ramp->SetPixel(0, 1, Color(0.2f, 0.9f, 0.9f, 1));
    ramp->SetPixel(1, 1, Color(0.95f, 0.95f, 0.3f, 1));
    ramp->Apply();
    AddSprite(Sprite::Create(ramp), {0, 0, 0}).transform().SetLocalScale({600, 400, 1});
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        float scale;
        Color first, then;  // the tint of the first frame, and of the one after
    };
    const Color Orange{0.92f, 0.25f, 0.31f, 1};
    const Case cases[] = {
        {"disc drawn smaller, tinted", Sprite::Circle(200), 1.3f, Orange, Orange},
        {"disc drawn larger, tinted", Sprite::Circle(60), 3.0f, Blue, Blue},
        {"rounded box stretched", Sprite::RoundedRect(41, 31, 1, Color(0.3f, 0.8f, 0.4f, 1)), 8,
         Color::white(), Color::white()},
        {"disc fading", Sprite::Circle(200), 1.5f, Color(0, 1, 0, 0.5f), Color(0, 1, 0, 0.5f)},
        {"disc whose tint changes", Sprite::Circle(200), 1.5f, Red, Blue},
    };
    const WindowOptions opengl = RendererOptions{}.window;
    WindowOptions software = opengl;
    software.renderer = RendererKind::Software;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& piece = AddSprite(c.sprite, {1.37f, -0.61f, 0});
        piece.transform().SetLocalScale({c.scale, c.scale, 1});
        piece.SetSortingOrder(1);
        piece.SetColor(c.first);
        ASSERT_TRUE(Window::Open(software));
        ASSERT_EQ(Window::rendererName(), "software");
        Draw();
        piece.SetColor(c.then);
        auto sw = Draw();
        ASSERT_TRUE(Window::Open(opengl));
        auto gl = Draw();
        ASSERT_TRUE(gl && sw);
        // Within the piece's box on screen.
        const Bounds box = piece.bounds();
        const Vector3 a = camera->WorldToScreenPoint(box.min);
        const Vector3 b = camera->WorldToScreenPoint(box.max);
        const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x)) - 2);
        const int x1 = std::min(gl->width(), static_cast<int>(std::max(a.x, b.x)) + 2);
        const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y)) - 2);
        const int y1 = std::min(gl->height(), static_cast<int>(std::max(a.y, b.y)) + 2);
        ASSERT_GT(x1 - x0, 20);
        ASSERT_GT(y1 - y0, 20);
        // The renderers sample scaled edges a little differently (up to 4 %
        // of the box); a see-through corner copied unblended is a fifth of it.
        int off = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(gl->GetPixel(x, y), sw->GetPixel(x, y), 0.1f)) ++off;
        EXPECT_LT(off, (x1 - x0) * (y1 - y0) / 16) << off << " pixels of the piece's box differ";
        const Vector3 mid = camera->WorldToScreenPoint(box.center());
        EXPECT_TRUE(Near(gl->GetPixel(static_cast<int>(mid.x), static_cast<int>(mid.y)),
                         sw->GetPixel(static_cast<int>(mid.x), static_cast<int>(mid.y)), 0.03f));
        DestroyImmediate(&piece.gameObject());
    }
}

}  // namespace

// Where software GL is forced, OpenGL would run on the CPU: the software
// renderer is chosen instead.
TEST(PreferredRendererTest, SoftwareWhereOpenGLIsForcedOntoTheCpu) {
    const char* before = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    const std::string saved = before ? before : "";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    EXPECT_EQ(Window::PreferredRenderer(), RendererKind::Software);
    if (before)
        setenv("LIBGL_ALWAYS_SOFTWARE", saved.c_str(), 1);
    else
        unsetenv("LIBGL_ALWAYS_SOFTWARE");
}
