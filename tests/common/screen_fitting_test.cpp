// Screen fitting: safe-area panels with the worked examples, and the
// background scalers and looper.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/BackgroundLooper.h"
#include "common/BackgroundScale.h"
#include "common/BackgroundScaler.h"
#include "common/DirectionalSafeArea.h"
#include "common/FlexibleSafeArea.h"
#include "common/RopeABC/BackgroundScale.h"
#include "common/SafeHeightArea.h"
#include "common/SafeWidthArea.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "harness/Harness.h"

using engine::GameObject;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::ui::RectTransform;
using testing_harness::HarnessTest;

namespace {

// Builds canvases, cameras and backgrounds for a chosen screen size and checks how the fitting
// components place them. The screen and its safe area have to be set before MakePanel, because the
// panels fit themselves when they are created; a later change of the safe area takes effect at the
// next step. MakePanel fills in a template, instantiates it and returns the component of the live
// copy, and RectOf leads from there to the rectangle under test. The log counts as a result too,
// as some components write one line for each change they apply.
class ScreenFittingTest : public HarnessTest {
protected:
    // A canvas template (reference resolution, match) holding a "Panel" child
    // with a RectTransform and the component T, which configure() sets up
    // before the panel is instantiated (and so created).
    template <class T>
    T& MakePanel(Vector2 reference, float match, Vector2 sizeDelta,
                 const std::function<void(T&)>& configure = {}) {
        // Made as a template so that the scaler and the component have their settings before the
        // live copy is created and fits itself.
        GameObject& canvas = GameObject::CreateTemplate("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
        scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution(reference);
        scaler.SetMatchWidthOrHeight(match);
        GameObject& panel = GameObject::Create("Panel", &canvas.transform());
        auto& rect = panel.AddComponent<RectTransform>();
        // The y anchors 0.2 and 0.8 differ from 0 and 1, so a test can tell whether a component
        // kept them or wrote new ones.
        rect.SetAnchors({0, 0.2f}, {1, 0.8f});
        rect.SetSizeDelta(sizeDelta);
        T& component = panel.AddComponent<T>();
        if (configure) configure(component);
        GameObject& live = engine::Instantiate(canvas);
        // Looks the panel up in the copy; the one made above belongs to the template and is not
        // the one being fitted.
        return *live.transform().Find("Panel")->gameObject().GetComponent<T>();
    }
    static RectTransform& RectOf(engine::Component& c) {
        return *c.gameObject().GetComponent<RectTransform>();
    }
    // Counts the Info lines that contain the fragment, so a short one matches every such line and
    // a long one checks the values.
    int InfoLines(const std::string& fragment) {
        return log().Count(engine::LogLevel::Info, fragment);
    }
};

TEST_F(ScreenFittingTest, DirectionalPanelsGrowByTheirEdgesMargin) {
    using Type = DirectionalSafeArea::Type;
    struct Case {
        Type type;
        Rect safeArea;
        Vector2 expected;
    };
    Screen::SetResolution(1080, 2400);
    // Margins in pixels are divided by 1.25 and added to the size delta. For {30, 40, 1000, 2300}
    // the top margin is 2400 - 40 - 2300 = 60, giving 120 + 48 = 168; the bottom 40 gives 120 + 32
    // = 152; the left 30 gives a width of 24; and the right 1080 - 30 - 1000 = 50 gives 40.
    for (const Case& c : std::vector<Case>{
             {Type::Top, {0, 0, 1080, 2300}, {0, 200}},  // 120 + 100 / 1.25
             {Type::Top, {30, 40, 1000, 2300}, {0, 168}},
             {Type::Bottom, {30, 40, 1000, 2300}, {0, 152}},
             {Type::Left, {30, 40, 1000, 2300}, {24, 120}},
             {Type::Right, {30, 40, 1000, 2300}, {40, 120}},
         }) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Set before the panel is made, because the check below runs no frame.
        Screen::SetSafeArea(c.safeArea);
        auto& area = MakePanel<DirectionalSafeArea>(
            {1080, 1920}, 1, {0, 120}, [&](DirectionalSafeArea& a) { a.type = c.type; });
        // A match of 1 takes the height alone: 2400 / 1920 = 1.25.
        EXPECT_FLOAT_EQ(area.pixelsPerUnit(), 1.25f);
        EXPECT_EQ(RectOf(area).sizeDelta(), c.expected) << "applied when created";
    }
    EXPECT_EQ(log().Count(engine::LogLevel::Info), 0) << "no log line";
}

TEST_F(ScreenFittingTest, DirectionalScaleIsALinearBlendAndChangesApplyNextFrame) {
    Screen::SetResolution(2160, 1920);
    auto& area = MakePanel<DirectionalSafeArea>({1080, 1920}, 0.5f, {0, 100});
    // The width ratio is 2160 / 1080 = 2 and the height ratio 1920 / 1920 = 1; a log-space blend
    // would give about 1.41.
    EXPECT_FLOAT_EQ(area.pixelsPerUnit(), 1.5f) << "0.5 x 1 + 0.5 x 2, not a log-space blend";
    EXPECT_EQ(RectOf(area).sizeDelta(), Vector2(0, 100));

    // Leaves 1920 - 1770 = 150 pixels free at the top: 150 / 1.5 = 100 units on top of the 100 the
    // panel has.
    Screen::SetSafeArea({0, 0, 2160, 1770});
    Step();
    EXPECT_EQ(RectOf(area).sizeDelta(), Vector2(0, 200));
    // The safe area stays the same, so the next step must leave this foreign value alone.
    RectOf(area).SetSizeDelta({0, 5});  // someone else changes it meanwhile
    Step();
    EXPECT_EQ(RectOf(area).sizeDelta(), Vector2(0, 5)) << "nothing is applied without a change";
}

TEST_F(ScreenFittingTest, FlexibleWidthFitsTheXAnchorsOnceWithOneLine) {
    Screen::SetResolution(2080, 1080);
    Screen::SetSafeArea({100, 0, 1880, 1080});
    auto& area = MakePanel<FlexibleSafeArea>({1920, 1080}, 0, {0, 0});
    RectTransform& rect = RectOf(area);
    // The left edge is 100 / 2080 and the right edge (100 + 1880) / 2080 = 1980 / 2080.
    EXPECT_NEAR(rect.anchorMin().x, 0.048077f, 1e-6f);
    EXPECT_NEAR(rect.anchorMax().x, 0.951923f, 1e-6f);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 0.2f) << "the y anchors are kept";
    EXPECT_FLOAT_EQ(rect.anchorMax().y, 0.8f);
    EXPECT_EQ(InfoLines("New safe area applied to Panel: x=100, y=0, w=1880, h=1080 on full "
                        "extents w=2080, h=1080"),
              1);
    RunFrames(5);
    EXPECT_EQ(InfoLines("New safe area applied"), 1) << "nothing while the safe area stays";

    // With the whole screen safe the anchors go back to 0 and 1, and this change writes a second
    // line.
    Screen::SetSafeArea({0, 0, 2080, 1080});
    Step();
    EXPECT_FLOAT_EQ(rect.anchorMin().x, 0);
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 1);
    EXPECT_EQ(InfoLines("New safe area applied"), 2);
}

TEST_F(ScreenFittingTest, HeightModesFitTheYAnchors) {
    Screen::SetResolution(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1700});
    auto& flexible = MakePanel<FlexibleSafeArea>({1080, 1920}, 1, {0, 0}, [](FlexibleSafeArea& a) {
        a.type = FlexibleSafeArea::Type::Height;
    });
    auto& height = MakePanel<SafeHeightArea>({1080, 1920}, 1, {0, 0});
    // Both components have to reach the same anchors: 100 / 2000 = 0.05 and (100 + 1700) / 2000 =
    // 0.9.
    for (RectTransform* rect : {&RectOf(flexible), &RectOf(height)}) {
        EXPECT_FLOAT_EQ(rect->anchorMin().y, 0.05f);
        EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.9f);
        EXPECT_FLOAT_EQ(rect->anchorMin().x, 0) << "the x anchors are kept";
        EXPECT_FLOAT_EQ(rect->anchorMax().x, 1);
    }
    // The margin is the safe area's y in screen pixels, not scaled to canvas units.
    EXPECT_FLOAT_EQ(height.bottomMargin(), 100);
}

TEST_F(ScreenFittingTest, SafeWidthAreaReportsTheBottomMarginEveryFrame) {
    Screen::SetResolution(2080, 1080);
    Screen::SetSafeArea({100, 48, 1880, 1032});
    std::vector<float> reported;
    auto& area = MakePanel<SafeWidthArea>({1920, 1080}, 0, {0, 0});
    // Set after the panel was created, so the reports counted below are those of the three frames
    // that follow.
    area.OnBottomMarginChanged = [&](float margin) { reported.push_back(margin); };
    EXPECT_NEAR(RectOf(area).anchorMin().x, 0.048077f, 1e-6f);
    RunFrames(3);
    EXPECT_EQ(reported, (std::vector<float>{48, 48, 48})) << "the y of the safe area, every frame";
    // The margin is reported in each frame, but the anchors are applied and logged just once.
    EXPECT_EQ(InfoLines("New safe area applied"), 1);
}

TEST_F(ScreenFittingTest, BackgroundScaleSpansTheCameraWidth) {
    using Setup = std::function<engine::Component&(GameObject&, GameObject&)>;
    // The two classes share a name but live in different scopes, so each gets its own function
    // that adds it and sets its image.
    const std::vector<std::pair<const char*, Setup>> kinds = {
        {"top level",
         [](GameObject& holder, GameObject& bg) -> engine::Component& {
             auto& c = holder.AddComponent<BackgroundScale>();
             c.backgroundImage = engine::Ref<GameObject>(bg);
             return c;
         }},
        {"rope game",
         [](GameObject& holder, GameObject& bg) -> engine::Component& {
             auto& c = holder.AddComponent<RopeABC::BackgroundScale>();
             c.backgroundImage = engine::Ref<GameObject>(bg);
             return c;
         }},
    };
    Screen::SetResolution(2000, 1000);
    for (const auto& [label, add] : kinds) {
        SCOPED_TRACE(label);
        // Both rounds expect exact counts, so the lines of the round before must be gone.
        log().Clear();
        GameObject& camObject = GameObject::Create("Main Camera");
        camObject.SetTag("MainCamera");
        auto& camera = camObject.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(5);
        GameObject& bg = GameObject::Create("Background");
        bg.AddComponent<engine::SpriteRenderer>(
            engine::Sprite::Create(engine::Texture2D::Create(4000, 1)));
        // The component sits on an object of its own and reaches the picture only through
        // backgroundImage.
        add(GameObject::Create("Fitter"), bg);
        Step();
        // The camera is 2000 pixels wide and the texture 4000, which gives 0.5. The same factor is
        // used for y, so the picture keeps its proportions.
        EXPECT_EQ(bg.transform().localScale(), engine::Vector3(0.5f, 0.5f, 1));
        EXPECT_FLOAT_EQ(camera.aspect(), 2);
        EXPECT_EQ(InfoLines("ScreenResolution:(2000.00, 1000.00)"), 1);
        EXPECT_EQ(InfoLines("DeviceScreenAspect:2"), 1);
        EXPECT_EQ(InfoLines("Camera height:1000"), 1);
        EXPECT_EQ(InfoLines("Camera width:2000"), 1);
        RunFrames(2);
        // The four lines checked above are the whole output; two further frames add none.
        EXPECT_EQ(log().Count(engine::LogLevel::Info), 4) << "once, on the first frame";
        // Removed, with a step for it to take effect, so that the next round has only its own main
        // camera.
        engine::Destroy(camObject);
        Step();
    }
}

TEST_F(ScreenFittingTest, BackgroundScalerCoversTheView) {
    Screen::SetResolution(1920, 1080);
    GameObject& camObject = GameObject::Create("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.AddComponent<engine::Camera>().SetOrthographicSize(5);
    GameObject& bg = GameObject::Create("Background");
    bg.AddComponent<BackgroundScaler>();
    Step();
    // The scale is the size of the view itself: the height is 2 x 5 = 10 and the width 10 x 1920 /
    // 1080 = 17.78.
    EXPECT_FLOAT_EQ(bg.transform().localScale().x, 17.777779f);
    EXPECT_FLOAT_EQ(bg.transform().localScale().y, 10);
    EXPECT_FLOAT_EQ(bg.transform().localScale().z, 0);
}

TEST_F(ScreenFittingTest, BackgroundLooperScrollsItsOwnMaterial) {
    GameObject& bg = GameObject::Create("Clouds");
    auto& renderer = bg.AddComponent<engine::SpriteRenderer>(
        engine::Sprite::Create(engine::Texture2D::Create(8, 8)));
    auto shared = engine::Material::Create();
    // An offset other than zero shows that scrolling goes on from the material's own value.
    shared->SetTextureOffset("_MainTex", {0.3f, 0.25f});
    renderer.SetSharedMaterial(shared);
    auto& looper = bg.AddComponent<BackgroundLooper>();
    looper.speed = 0.1f;
    Step();  // first frame: takes the material and its offset, then moves once
    // Taken after the first frame, which has already moved once, so that exactly 60 moves lie
    // between the two readings.
    const float first = looper.offset().x;
    // 60 frames are one second, and at a speed of 0.1 the offset falls by 0.1.
    RunFrames(60);
    EXPECT_NEAR(looper.offset().x - first, -0.1f, 1e-4f)
        << "-speed per second at 60 frames per second";
    // material() is the renderer's own copy; scrolling writes there, so others that use the shared
    // material do not move along.
    EXPECT_EQ(renderer.material().GetTextureOffset("_MainTex"), looper.offset());
    EXPECT_FLOAT_EQ(looper.offset().y, 0.25f);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0.3f, 0.25f)) << "the shared one stays";
}

}  // namespace
