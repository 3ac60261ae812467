// The render worker: software frames replayed and shown on a thread of their
// own. Its frames equal the main thread's pixel for pixel, while the main
// thread records the next one; every use of the device from the main
// thread waits for the frame in flight (and only those do); a texture
// uploaded right after a frame shows in the next frame, not in that one;
// OpenGL never uses the worker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TestHooks.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};

// Long enough that the main thread surely acts while the frame is in flight.
constexpr double InFlight = 0.1;

std::shared_ptr<Sprite> Solid(Color c, int w = 100, int h = 100) {
    return Sprite::Create(Texture2D::Create(w, h, c));
}

WindowOptions SoftwareWindow() {
    WindowOptions o = RendererOptions{}.window;
    o.renderer = RendererKind::Software;
    return o;
}

int PixelsDiffering(const Texture2D& a, const Texture2D& b) {
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ++off;
        }
    return off;
}

class RenderWorkerTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        renderer = Renderer::instance();
        ASSERT_TRUE(Window::Open(SoftwareWindow()));
        ASSERT_EQ(Window::rendererName(), "software");
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        camera->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    }
    void TearDown() override {
        hooks::SetRenderWorkerStartDelay(0);
        renderer->SetDrawEveryFrame(false);
        renderer->SetDrawThread(DrawThread::Automatic);
        // Later tests expect the default OpenGL renderer.
        Window::Open(RendererOptions{}.window);
        HarnessTest::TearDown();
    }
    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> s, Vector3 at) {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(at);
        return go.AddComponent<SpriteRenderer>(std::move(s));
    }
    // Sprites (turned, scaled, half transparent), text, a line and a masked
    // sprite, which the software renderer composes on the CPU inside the replay.
    void Build() {
        AddSprite(Solid(Red, 200, 100), {-6, 3, 0}).transform().SetLocalEulerAngles({0, 0, 20});
        AddSprite(Solid(Color(0, 0, 1, 0.5f)), {-5.5f, 3, 0}).transform().SetLocalScale({3, 3, 1});
        auto& label = GameObject::Create("Label").AddComponent<TextMesh>("Abc");
        label.SetFontSize(120);
        label.transform().SetPosition({0, 4, 0});
        auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
        line.SetPositions({{-10, -3, 0}, {-4, -5, 0}, {0, -2, 0}});
        line.SetWidth(0.6f);
        line.SetColors(Green, Blue);
        auto& mask = GameObject::Create("Mask");
        mask.transform().SetPosition({6, -3, 0});
        mask.AddComponent<SpriteMask>(Sprite::Circle(300));
        SpriteRenderer& paint = AddSprite(Solid(Color(1, 0.5f, 0, 1)), {6, -3, 0});
        paint.transform().SetLocalScale({5, 2, 1});
        paint.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    }
    // The frame of the current state, drawn from scratch on a new device.
    std::shared_ptr<Texture2D> DrawnAfresh(DrawThread where) {
        renderer->SetDrawThread(where);
        Window::Close();
        EXPECT_TRUE(Window::Open(SoftwareWindow()));
        return renderer->CaptureFrame();
    }
    // Runs a tick whose frame goes to the worker, which starts it InFlight late.
    void TickWithFrameInFlight() {
        renderer->SetDrawThread(DrawThread::Worker);
        hooks::SetRenderWorkerStartDelay(InFlight);
        renderer->SetDrawEveryFrame(true);
        Step();
        renderer->SetDrawEveryFrame(false);
    }
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderWorkerTest, WorkerFramesEqualMainThreadFramesPixelForPixel) {
    Build();
    SpriteRenderer& mover = AddSprite(Solid(Green, 60, 60), {-10, -6, 0});
    auto expected = DrawnAfresh(DrawThread::Main);
    auto fromWorker = DrawnAfresh(DrawThread::Worker);
    ASSERT_TRUE(expected && fromWorker);
    EXPECT_EQ(PixelsDiffering(*expected, *fromWorker), 0) << "the first frame";

    // Frames in a row, each recorded while the one before is replayed (a
    // tick would wait for it first, when it reads the window's events).
    const long before = renderer->workerTotals().frames;
    hooks::SetRenderWorkerStartDelay(0.02);
    renderer->SetDrawEveryFrame(true);
    for (int i = 1; i <= 12; ++i) {
        mover.transform().SetPosition({-10.0f + static_cast<float>(i) * 1.5f, -6, 0});
        mover.SetColor(i % 2 ? Color::white() : Color(1, 1, 1, 0.5f));
        renderer->EndFrame();
        EXPECT_TRUE(hooks::RenderWorkerBusy()) << "frame " << i << " is in flight";
    }
    renderer->SetDrawEveryFrame(false);
    hooks::SetRenderWorkerStartDelay(0);
    auto last = renderer->CaptureFrame();
    EXPECT_GE(renderer->workerTotals().frames, before + 12) << "the ticks were drawn by the worker";
    expected = DrawnAfresh(DrawThread::Main);
    ASSERT_TRUE(last && expected);
    EXPECT_EQ(PixelsDiffering(*expected, *last), 0) << "the last of the ticks";
}

TEST_F(RenderWorkerTest, MainThreadWaitsForTheFrameInFlightBeforeUsingTheDevice) {
    auto small = Texture2D::Create(8, 8, Red);
    AddSprite(Sprite::Create(small), {-4, 0, 0});
    auto large = Texture2D::Create(600, 300, Blue);  // a device texture of its own
    SpriteRenderer& largeSprite = AddSprite(Sprite::Create(large), {4, 0, 0});
    auto scratch = RenderTexture::Create(16, 16);
    const int width = Screen::width(), height = Screen::height();
    struct Case {
        std::string use;
        std::function<void()> run;
        bool waits;
    };
    const Case cases[] = {
        {"window resized", [] { Window::SetSize(960, 540); }, true},
        {"window events pumped", [] { Window::PumpEvents(); }, true},
        {"window title set", [] { Window::SetTitle("Letters"); }, true},
        {"render target made", [] { RenderTexture::Create(8, 8)->Create(); }, true},
        {"texture uploaded while the next frame is recorded",
         [&] {
             small->Fill(Green);
             renderer->RenderFrame();
         },
         true},
        {"target cleared",
         [&] {
             Graphics::SetRenderTarget(scratch);
             Graphics::Clear(Green);
             Graphics::SetRenderTarget(nullptr);
         },
         true},
        {"pixels read back",
         [&] {
             Texture2D read(1, 1);
             read.ReadPixels(*scratch);
         },
         true},
        {"filter mode of a drawn texture", [&] { large->SetFilterMode(FilterMode::Point); }, true},
        {"window closed and opened again",
         [] {
             Window::Close();
             Window::Open(SoftwareWindow());
         },
         true},
        {"drawn texture destroyed",
         [&] {
             largeSprite.SetSprite(nullptr);
             large.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        TickWithFrameInFlight();
        ASSERT_TRUE(hooks::RenderWorkerBusy()) << "the tick's frame is in flight";
        c.run();
        if (c.waits)
            EXPECT_FALSE(hooks::RenderWorkerBusy()) << "returned before the frame was done";
        else
            EXPECT_TRUE(hooks::RenderWorkerBusy()) << "waited for nothing";
        hooks::SetRenderWorkerStartDelay(0);
        auto frame = renderer->CaptureFrame();
        ASSERT_TRUE(frame) << "frames go on after it";
        EXPECT_EQ(frame->width(), Screen::width());
    }
    Window::SetSize(width, height);
}

TEST_F(RenderWorkerTest, TextureUploadedRightAfterAFrameShowsInTheNextOneOnly) {
    // A camera draws the picture into a target that is read between frames;
    // the main camera sees it too, so recording the next frame uploads it.
    auto target = RenderTexture::Create(16, 16);
    auto elsewhere = RenderTexture::Create(16, 16);
    auto& go = GameObject::Create("Target camera");
    go.transform().SetPosition({100, 0, -10});
    Camera& seeing = go.AddComponent<Camera>();
    seeing.SetOrthographicSize(0.5f);
    seeing.SetAspect(1);
    seeing.SetTargetTexture(target);
    auto picture = Texture2D::Create(8, 8, Red);
    AddSprite(Sprite::Create(picture), {100, 0, 0}).transform().SetLocalScale({20, 20, 1});
    AddSprite(Sprite::Create(picture), {0, 0, 0});
    Texture2D read(1, 1);

    TickWithFrameInFlight();
    ASSERT_TRUE(hooks::RenderWorkerBusy());
    picture->Fill(Blue);
    seeing.SetTargetTexture(elsewhere);  // the next frame leaves the target as it is
    renderer->RenderFrame();             // uploads the new pixels while recording
    ASSERT_TRUE(read.ReadPixels(*target));
    const Color inFlight = read.GetPixel(8, 8);
    EXPECT_EQ(inFlight, Red) << "the frame in flight shows the pixels it was queued with";

    hooks::SetRenderWorkerStartDelay(0);
    seeing.SetTargetTexture(target);
    ASSERT_TRUE(read.ReadPixels(*target));
    EXPECT_EQ(read.GetPixel(8, 8), Blue) << "the next frame shows the upload";
}

TEST_F(RenderWorkerTest, OpenGLFramesStayOnTheMainThread) {
    ASSERT_TRUE(Window::Open(RendererOptions{}.window));
    AddSprite(Solid(Red), {0, 0, 0});
    renderer->SetDrawThread(DrawThread::Worker);
    const long before = renderer->workerTotals().frames;
    renderer->SetDrawEveryFrame(true);
    RunFrames(3);
    EXPECT_TRUE(renderer->CaptureFrame());
    EXPECT_EQ(renderer->workerTotals().frames, before);
}

}  // namespace
