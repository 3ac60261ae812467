// Every way the engine offers of changing pixels the screen shows, made
// once on an otherwise idle screen, shows in the frames of the next two
// ticks: pixels of a texture set on the CPU, immediate drawing into a shown
// render target, a camera rendered into its target on request, and paint
// stamped into a target after the frame was drawn (a post-render hook).
// The frames are built headless tick by tick as a window builds them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/IdleFrameCheck.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Paints its target once each time it is armed, after its camera has drawn.
class LatePainter final : public ComponentOf<LatePainter>, public ICameraPostRender {
public:
    std::shared_ptr<RenderTexture> target;
    bool armed = false;
    Color colour;
    void OnPostRender(Camera&) override {
        if (!armed) return;
        armed = false;
        const std::shared_ptr<RenderTexture> previous = Graphics::activeRenderTarget();
        Graphics::SetRenderTarget(target);
        Graphics::Clear(colour);
        Graphics::SetRenderTarget(previous);
    }
    std::string TypeName() const override { return "LatePainter"; }
};

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f &&
           std::fabs(a.b - b.b) < 0.03f;
}

std::vector<uint8_t> PngOf(Color c) {
    return Texture2D(8, 8, c).EncodeToPNG();
}

class IdlePixelsTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        renderer = Renderer::instance();
        ASSERT_TRUE(renderer->ok()) << "no headless graphics device";
        renderer->SetFramesAsInAWindow(true);
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        camera->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
        camera->SetDepth(0);

        picture = Texture2D::Create(64, 64, Color::white());
        Show(Sprite::Create(picture), PictureAt);
        target = RenderTexture::Create(64, 64);
        target->Create();
        Show(Sprite::Create(target), TargetAt);
        cameraTarget = RenderTexture::Create(32, 32);
        cameraTarget->Create();
        Show(Sprite::Create(cameraTarget), CameraTargetAt);

        // A camera that renders only when asked, looking at a sprite far away.
        auto& seenGo = GameObject::Create("Seen");
        seenGo.transform().SetPosition({200, 0, 0});
        seenGo.transform().SetLocalScale({4, 4, 1});
        seen = &seenGo.AddComponent<SpriteRenderer>(
            Sprite::Create(Texture2D::Create(16, 16, Color::white())));
        auto& onRequest = GameObject::Create("OnRequest");
        onRequest.transform().SetPosition({200, 0, -10});
        requested = &onRequest.AddComponent<Camera>();
        requested->SetOrthographicSize(0.5f);
        requested->SetAspect(1);
        requested->SetTargetTexture(cameraTarget);
        requested->SetEnabled(false);

        painter = &go.AddComponent<LatePainter>();
        painter->target = target;

        stamp = Mesh::Create();
        stamp->SetVertices({{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}});
        stamp->SetTriangles({0, 1, 2, 0, 2, 3});
        stampMaterial = Material::Create(std::string(Shaders::UnlitColor));
    }
    void TearDown() override {
        renderer->SetFramesAsInAWindow(false);
        HarnessTest::TearDown();
    }
    void Show(std::shared_ptr<Sprite> sprite, Vector3 at) {
        auto& go = GameObject::Create("Shown");
        go.transform().SetPosition(at);
        go.transform().SetLocalScale({3, 3, 1});
        go.AddComponent<SpriteRenderer>(std::move(sprite));
    }
    // Draws into the shown target at once, outside any frame.
    void IntoTarget(const std::function<void()>& draw) {
        const std::shared_ptr<RenderTexture> previous = Graphics::activeRenderTarget();
        Graphics::SetRenderTarget(target);
        Graphics::SetPixelView();
        draw();
        Graphics::SetRenderTarget(previous);
        Graphics::ResetView();
    }
    Color Shown(Vector3 world) {
        auto frame = renderer->LastDrawnFrame();
        EXPECT_TRUE(frame);
        if (!frame) return Color::clear();
        const Vector3 s = camera->WorldToScreenPoint(world);
        return frame->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static constexpr Vector3 PictureAt{-6, 0, 0};
    static constexpr Vector3 TargetAt{0, 0, 0};
    static constexpr Vector3 CameraTargetAt{6, 0, 0};
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    Camera* requested = nullptr;
    SpriteRenderer* seen = nullptr;
    LatePainter* painter = nullptr;
    std::shared_ptr<Texture2D> picture;
    std::shared_ptr<RenderTexture> target;
    std::shared_ptr<RenderTexture> cameraTarget;
    std::shared_ptr<Mesh> stamp;
    std::shared_ptr<Material> stampMaterial;
};

TEST_F(IdlePixelsTest, EveryKindOfPixelChangeShowsWithinTwoTicksOfAnIdleScreen) {
    struct Case {
        const char* name;
        Vector3 where;
        std::function<void(Color)> change;
    };
    const Case cases[] = {
        {"texture pixel set", PictureAt,
         [&](Color c) {
             for (int y = 0; y < 64; ++y)
                 for (int x = 0; x < 64; ++x) picture->SetPixel(x, y, c);
         }},
        {"texture filled", PictureAt, [&](Color c) { picture->Fill(c); }},
        {"texture pixels replaced", PictureAt,
         [&](Color c) { picture->SetPixels32(std::vector<Color32>(64 * 64, Color32::From(c))); }},
        {"texture decoded", PictureAt, [&](Color c) { ASSERT_TRUE(picture->LoadImage(PngOf(c))); }},
        {"target cleared", TargetAt, [&](Color c) { IntoTarget([&] { Graphics::Clear(c); }); }},
        {"texture drawn into target", TargetAt,
         [&](Color c) {
             auto t = Texture2D::Create(4, 4, c);
             IntoTarget([&] { Graphics::DrawTexture({0, 0, 64, 64}, *t); });
         }},
        {"mesh drawn into target", TargetAt,
         [&](Color c) {
             stampMaterial->SetColor(c);
             IntoTarget([&] {
                 Graphics::DrawMesh(*stamp, Affine2D::TRS({32, 32}, 0, {1, 1}), *stampMaterial);
             });
         }},
        {"texture copied into target", TargetAt,
         [&](Color c) { Graphics::Blit(*Texture2D::Create(4, 4, c), *target); }},
        {"camera rendered on request", CameraTargetAt,
         [&](Color c) {
             seen->SetColor(c);
             ASSERT_TRUE(requested->Render());
         }},
        {"paint stamped after the frame", TargetAt,
         [&](Color c) {
             painter->colour = c;
             painter->armed = true;
         }},
    };
    const Color colours[] = {{1, 0, 0, 1}, {0, 0.8f, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    int n = 0;
    for (const Case& c : cases)
        // Each phase of the idle screen's stride: the change lands on a tick
        // that builds the frame and on each of the ticks between.
        for (int phase = 0; phase < IdleFrameCheck::IdleStride; ++phase) {
            SCOPED_TRACE(std::string(c.name) + ", phase " + std::to_string(phase));
            RunFrames(IdleFrameCheck::IdleTicks + 4 + phase);
            const long drawn = renderer->totals().drawn;
            RunFrames(2 * IdleFrameCheck::IdleStride);
            ASSERT_EQ(renderer->totals().drawn, drawn) << "the screen is idle before the change";
            const Color colour = colours[n++ % 4];
            c.change(colour);
            RunFrames(2);
            EXPECT_TRUE(Near(Shown(c.where), colour)) << "shows " << Shown(c.where);
        }
}

}  // namespace
