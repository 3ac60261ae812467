// Engine pieces that painting relies on: HSV colours, drawing after a camera
// has drawn, repeating textures on meshes, and the alpha-mask blend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

bool Near(Color a, Color b, float t = 0.02f) {
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t &&
           std::fabs(a.a - b.a) <= t;
}

TEST(ColorHsvTest, ConvertsBothWays) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Row five by hand: the smallest channel is v * (1 - s) = 0.8 * 0.5 = 0.4, and hue 0.5 is
    // cyan, so green and blue hold the full 0.8.
    const Case cases[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0f / 3, 1, 1, {0, 1, 0, 1}},
        {2.0f / 3, 1, 1, {0, 0, 1, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0, 1}},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1}},
        {0, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.h << " " << c.s << " " << c.v;
        // -1 lies outside the valid range, so an output left unwritten fails the checks. Grey has
        // no hue of its own; the last row fixes it at 0.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-4f);
        EXPECT_NEAR(v, c.v, 1e-4f);
    }
    EXPECT_TRUE(Near(Color::HSVToRGB(1, 1, 1), {1, 0, 0, 1})) << "hue 1 is red again";
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0.3f, 0.2f, 0.1f, 0.25f).a, 0.25f);
}

class PaintSupportTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // A Renderer that is already there is reused; a second one is not added.
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        // A fatal failure in SetUp skips the test body, so no test runs with a null camera.
        ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    Camera* camera = nullptr;
};

// Records the frame it was called in and fills a target.
class AfterDraw final : public ComponentOf<AfterDraw>, public ICameraPostRender {
public:
    std::shared_ptr<RenderTexture> target;
    int calls = 0;
    Camera* seen = nullptr;
    void OnPostRender(Camera& c) override {
        ++calls;
        seen = &c;
        Graphics::SetRenderTarget(target);
        Graphics::Clear({0, 1, 0, 1});
        // Without this, whatever is drawn next would land in this texture.
        Graphics::SetRenderTarget(nullptr);
    }
};

TEST_F(PaintSupportTest, PostRenderRunsAfterItsCameraDrewOnly) {
    auto& hook = camera->gameObject().AddComponent<AfterDraw>();
    hook.target = RenderTexture::Create(4, 4);
    Step();
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(hook.seen, camera);
    // The 1 x 1 size is only a start: ReadPixels takes on the target's size, otherwise pixel (1,
    // 1) would lie outside.
    Texture2D pixels(1, 1);
    ASSERT_TRUE(pixels.ReadPixels(*hook.target));
    EXPECT_TRUE(Near(pixels.GetPixel(1, 1), {0, 1, 0, 1}));
    hook.SetEnabled(false);
    Step();
    EXPECT_EQ(hook.calls, 1) << "a disabled component is not called";
    hook.SetEnabled(true);
    camera->SetEnabled(false);
    Step();
    EXPECT_EQ(hook.calls, 1) << "a camera that does not draw calls nobody";
    // The camera is still disabled here, so the second call can only come from Render itself.
    camera->SetTargetTexture(RenderTexture::Create(8, 8));
    ASSERT_TRUE(camera->Render());
    EXPECT_EQ(hook.calls, 2) << "drawing on request calls it too";
}

TEST_F(PaintSupportTest, RepeatingTextureTilesAcrossAMesh) {
    // Left half red, right half blue; repeated twice across a full-target triangle pair.
    auto tex = Texture2D::Create(2, 1, {1, 0, 0, 1});
    tex->SetPixel(1, 0, {0, 0, 1, 1});
    // Smooth filtering would mix red and blue near the texel borders and spoil the comparison.
    tex->SetFilterMode(FilterMode::Point);
    tex->SetWrapMode(TextureWrapMode::Repeat);
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {8, 0, 0}, {8, 2, 0}, {0, 2, 0}});
    // U runs from 0 to 2 over 8 pixels, a quarter per pixel. Pixel 2 samples u = 0.625, which is
    // blue; pixel 4 samples 1.125, which wraps to 0.125 and is red again.
    mesh.SetUVs({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    Material mat{std::string(Shaders::UnlitTexture)};
    mat.SetMainTexture(tex);
    auto target = RenderTexture::Create(8, 2);
    Graphics::SetRenderTarget(target);
    Graphics::SetPixelView();
    // Starting from transparent makes a pixel the mesh missed fail on its alpha.
    Graphics::Clear(Color::clear());
    Graphics::DrawMesh(mesh, Affine2D{}, mat);
    Graphics::SetRenderTarget(nullptr);
    Graphics::ResetView();
    Texture2D pixels(1, 1);
    ASSERT_TRUE(pixels.ReadPixels(*target));
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const Color expected[] = {red, red, blue, blue, red, red, blue, blue};
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(Near(pixels.GetPixel(x, 1), expected[x]))
            << "x " << x << " " << pixels.GetPixel(x, 1);
}

TEST_F(PaintSupportTest, AlphaMaskKeepsColourAndCutsAlpha) {
    auto target = RenderTexture::Create(2, 1);
    auto mask = Texture2D::Create(2, 1, Color::white());
    mask->SetPixel(1, 0, Color::clear());
    mask->SetFilterMode(FilterMode::Point);
    Graphics::SetRenderTarget(target);
    Graphics::SetPixelView();
    Graphics::Clear({0, 1, 0, 1});
    // The mask's alpha scales the alpha already in the target: 1 * 1 stays 1 on the left, 1 * 0
    // gives 0 on the right. The mask's own white is not written, so the left pixel stays green.
    Graphics::DrawTexture({0, 0, 2, 1}, *mask, Color::white(), BlendMode::AlphaMask);
    Graphics::SetRenderTarget(nullptr);
    Graphics::ResetView();
    Texture2D pixels(1, 1);
    ASSERT_TRUE(pixels.ReadPixels(*target));
    EXPECT_TRUE(Near(pixels.GetPixel(0, 0), {0, 1, 0, 1}));
    EXPECT_NEAR(pixels.GetPixel(1, 0).a, 0, 0.01f);
    EXPECT_NEAR(pixels.GetPixel(1, 0).g, 1, 0.01f) << "the colour is kept";
}

}  // namespace
