// The colouring scene redrawn in part while a stroke is painted: with
// either renderer and every brush, each frame drawn in part equals the same
// frame redrawn whole, pixel for pixel, and a stroke redraws only a small
// part of the screen (where its new paint shows, even when the brush paints
// in several places of the page at once).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/colouring/ColouringScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "harness/Harness.h"
#include "harness/Pointer.h"

using namespace engine;

namespace {

struct BrushCase {
    const char* button;
    bool small;  // a stroke's frame redraws a small part of the screen
};

const BrushCase Brushes[] = {
    {"Stroke", true}, {"Marker", true}, {"Spray", true},   {"Pattern", true},
    {"Mirror", true}, {"Eraser", true}, {"Bucket", false}, {"Fill", false},
};

class ColouringRedrawTest : public testing_harness::HarnessTest,
                            public testing::WithParamInterface<RendererKind> {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        renderer = Renderer::instance();
        WindowOptions w = RendererOptions{}.window;
        w.renderer = GetParam();
        ASSERT_TRUE(Window::Open(w));
        ASSERT_TRUE(renderer->ok()) << "no headless graphics device";
        content::BuildColouringScene();
        Step();
    }
    void TearDown() override {
        renderer->SetDrawEveryFrame(false);
        Window::Open(RendererOptions{}.window);  // later tests expect OpenGL
        HarnessTest::TearDown();
    }
    void Click(const std::string& button) {
        GameObject* go = GameObject::Find(button);
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<ui::Button>()->Press();
        Step();
    }
    std::shared_ptr<Texture2D> Frame() {
        renderer->SetDrawEveryFrame(false);
        return renderer->CaptureFrame();
    }
    std::shared_ptr<Texture2D> WholeFrame() {
        renderer->SetDrawEveryFrame(true);
        auto f = renderer->CaptureFrame();
        renderer->SetDrawEveryFrame(false);
        return f;
    }
    Renderer* renderer = nullptr;
};

int Differences(const Texture2D& a, const Texture2D& b, std::string& first) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    const auto& pa = a.GetPixels32();
    const auto& pb = b.GetPixels32();
    int n = 0;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i].r != pb[i].r || pa[i].g != pb[i].g || pa[i].b != pb[i].b || pa[i].a != pb[i].a) {
            if (n++ == 0)
                first = "at " + std::to_string(i % static_cast<size_t>(a.width())) + ", " +
                        std::to_string(i / static_cast<size_t>(a.width()));
        }
    return n;
}

TEST_P(ColouringRedrawTest, EveryBrushsFramesDrawnInPartEqualWholeRedraws) {
    GameObject* house = GameObject::Find("House");
    ASSERT_NE(house, nullptr);
    const Vector3 c = house->transform().position();
    testing_harness::Pointer pointer(harness());
    const int screen = Screen::width() * Screen::height();
    for (const BrushCase& b : Brushes) {
        SCOPED_TRACE(b.button);
        Click(b.button);
        WholeFrame();
        Frame();  // what the scene showed before, as the base of the stroke's frames
        // Half a turn round the house's middle, then the release.
        pointer.Press(c + Vector3{1.5f, 0, 0});
        int checked = 0, partial = 0, largest = 0;
        for (int i = 1; i <= 12; ++i) {
            const float a = static_cast<float>(i) * 0.26f;
            pointer.MoveTo(c + Vector3{1.5f * std::cos(a), 1.5f * std::sin(a), 0});
            auto part = Frame();
            const FrameStats stats = renderer->stats();
            auto whole = WholeFrame();
            ASSERT_TRUE(part && whole);
            std::string where;
            ASSERT_EQ(Differences(*part, *whole, where), 0) << "move " << i << ", first " << where;
            ++checked;
            if (stats.partial) {
                ++partial;
                largest = std::max(largest, stats.redrawnPixels);
            }
        }
        pointer.Release();
        auto part = Frame();
        auto whole = WholeFrame();
        ASSERT_TRUE(part && whole);
        std::string where;
        EXPECT_EQ(Differences(*part, *whole, where), 0) << "after the release, first " << where;
        if (b.small) {
            EXPECT_EQ(partial, checked) << "a frame of the stroke was redrawn whole";
            EXPECT_LT(largest, screen / 20) << "a frame of the stroke redrew much of the screen";
        }
        Click("Clear");
    }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, ColouringRedrawTest,
                         testing::Values(RendererKind::OpenGL, RendererKind::Software),
                         [](const testing::TestParamInfo<RendererKind>& info) {
                             return info.param == RendererKind::OpenGL ? std::string("OpenGL")
                                                                       : std::string("Software");
                         });

}  // namespace
