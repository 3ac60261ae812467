// Redrawing only the changed parts of a frame: with either renderer, a
// frame redrawn in part equals the same frame redrawn whole, pixel for
// pixel, over a scripted run of changes; a moved sprite leaves no trail,
// a change under a sprite that stays shows, and a small change redraws a
// small part of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A picture whose every pixel differs from its neighbours, so that a part
// drawn from the wrong texels, or a pixel left from the frame before, shows.
std::shared_ptr<Texture2D> Noise(int w, int h, uint32_t seed) {
    auto t = Texture2D::Create(w, h);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            t->SetPixel(x, y,
                        Color(static_cast<float>((s >> 8) & 255) / 255.0f,
                              static_cast<float>((s >> 16) & 255) / 255.0f,
                              static_cast<float>((s >> 24) & 255) / 255.0f, 1));
        }
    t->Apply();
    return t;
}

class PartialRedrawTest : public testing_harness::HarnessTest,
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
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        camera->SetBackgroundColor(Grey);
    }
    void TearDown() override {
        renderer->SetDrawEveryFrame(false);
        Window::Open(RendererOptions{}.window);  // later tests expect OpenGL
        HarnessTest::TearDown();
    }
    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> s, Vector3 at) {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(at);
        return go.AddComponent<SpriteRenderer>(std::move(s));
    }
    // The current state drawn as the renderer draws it (in part when it can).
    std::shared_ptr<Texture2D> Frame() {
        renderer->SetDrawEveryFrame(false);
        auto f = renderer->CaptureFrame();
        EXPECT_TRUE(f);
        return f;
    }
    // The current state redrawn whole.
    std::shared_ptr<Texture2D> WholeFrame() {
        renderer->SetDrawEveryFrame(true);
        auto f = renderer->CaptureFrame();
        renderer->SetDrawEveryFrame(false);
        EXPECT_TRUE(f);
        return f;
    }
    Color PixelAt(const Texture2D& frame, Vector2 world) {
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return frame.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    int ScreenPixels() const { return Screen::width() * Screen::height(); }
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

// Pixels where two frames differ, with the first of them for the message.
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

TEST_P(PartialRedrawTest, EqualsAWholeRedrawOverAScriptedRun) {
    // A detailed backdrop larger than the screen, scaled, under everything:
    // each redrawn part cuts it, and any texel taken from the wrong place shows.
    SpriteRenderer& backdrop = AddSprite(Sprite::Create(Noise(700, 420, 7)), {0.3f, -0.2f, 0});
    backdrop.transform().SetLocalScale({3.9f, 3.9f, 1});
    backdrop.SetSortingOrder(-10);
    testing_harness::BuildMixedScene();
    SpriteRenderer& mover = AddSprite(Sprite::Create(Noise(90, 70, 3)), {-2, -1, 0});
    mover.transform().SetLocalScale({1.3f, 1.3f, 1});
    SpriteRenderer& under =
        AddSprite(Sprite::Create(Texture2D::Create(80, 80, Color::white())), {3, 1, 0});
    under.SetColor(Blue);
    SpriteRenderer& over =
        AddSprite(Sprite::Create(Texture2D::Create(60, 60, Color(1, 1, 1, 0.5f))), {3.2f, 1.1f, 0});
    over.SetSortingOrder(5);
    auto picture = Noise(64, 64, 11);
    SpriteRenderer& pictureSprite = AddSprite(Sprite::Create(picture), {-7, -4, 0});
    pictureSprite.transform().SetLocalScale({0.7f, 0.7f, 1});
    auto& label = GameObject::Create("Label").AddComponent<TextMesh>("12");
    label.transform().SetPosition({9, 5, 0});
    auto target = RenderTexture::Create(40, 40);
    AddSprite(Sprite::Create(target), {8, -5, 0}).transform().SetLocalScale({1.5f, 1.5f, 1});

    struct Step {
        std::string change;
        std::function<void()> apply;
        bool small;  // redrawn in part
    };
    const Step steps[] = {
        {"a sprite moved a little",
         [&] {
             mover.transform().SetPosition({-1.7f, -0.9f, 0});
         },
         true},
        {"a sprite moved far",
         [&] {
             mover.transform().SetPosition({1, 2, 0});
         },
         true},
        {"a sprite turned",
         [&] {
             mover.transform().SetLocalEulerAngles({0, 0, 17});
         },
         true},
        {"a sprite half off the screen",
         [&] {
             mover.transform().SetPosition({12.4f, 0, 0});
         },
         true},
        {"a colour under a sprite that stays", [&] { under.SetColor(Red); }, true},
        {"the sprite on top moved off",
         [&] {
             over.transform().SetPosition({4, 1.1f, 0});
         },
         true},
        {"the order of two sprites", [&] { under.SetSortingOrder(6); }, true},
        {"texture pixels", [&] { picture->Fill(Green); }, true},
        {"a label's text", [&] { label.SetText("13"); }, true},
        {"drawn into a shown target",
         [&] {
             Graphics::SetRenderTarget(target);
             Graphics::Clear(Red);
             Graphics::SetRenderTarget(nullptr);
         },
         true},
        {"a mask moved (what it cuts is drawn apart and laid over the frame)",
         [&] {
             GameObject::Find("Mask")->transform().SetPosition({6.4f, -2.8f, 0});
         },
         true},
        {"a sprite hidden", [&] { mover.SetEnabled(false); }, true},
        {"a sprite shown again", [&] { mover.SetEnabled(true); }, true},
        {"the camera moved",
         [&] {
             camera->transform().SetPosition({0.5f, 0.25f, -10});
         },
         false},
        {"the background", [&] { camera->SetBackgroundColor(Blue); }, false},
    };
    WholeFrame();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        s.apply();
        auto part = Frame();
        const bool partial = renderer->stats().partial;
        const int redrawn = renderer->stats().redrawnPixels;
        auto whole = WholeFrame();
        ASSERT_TRUE(part && whole);
        std::string where;
        EXPECT_EQ(Differences(*part, *whole, where), 0) << "first " << where;
        if (s.small) {
            EXPECT_TRUE(partial) << "redrawn whole";
            EXPECT_LT(redrawn, ScreenPixels() / 2);
        }
    }
    DestroyImmediate(&backdrop.gameObject());
}

TEST_P(PartialRedrawTest, PartsOfAPictureChangedInPlaceRedrawOnlyWhereTheyShow) {
    // A large detailed picture (a texture of its own) shown scaled and
    // turned, and again mirrored: paint in a few far-apart places of it must
    // show in both, and redraw about those places only, not the whole picture.
    auto canvas = Noise(640, 384, 5);
    SpriteRenderer& turned = AddSprite(Sprite::Create(canvas), {-3, 0.5f, 0});
    turned.transform().SetLocalScale({1.1f, 1.1f, 1});
    turned.transform().SetLocalEulerAngles({0, 0, 9});
    SpriteRenderer& mirrored = AddSprite(Sprite::Create(canvas), {6, -2, 0});
    mirrored.transform().SetLocalScale({-0.8f, 0.8f, 1});
    AddSprite(Sprite::Create(Texture2D::Create(40, 40, Color(1, 1, 1, 0.5f))), {-3, 0.5f, 0})
        .SetSortingOrder(3);  // over the picture: the redrawn parts blend it again
    WholeFrame();
    Frame();
    uint32_t seed = 99;
    auto paint = [&](int x, int y, int w, int h) {
        std::vector<Color32>& px = canvas->ChangingArea(x, y, w, h);
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                seed = seed * 1664525u + 1013904223u;
                px[static_cast<size_t>(j * canvas->width() + i)] =
                    Color32{static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed >> 16),
                            static_cast<uint8_t>(seed >> 24), 255};
            }
    };
    struct Area {
        int x, y, w, h;  // bottom-left origin, picture pixels
    };
    struct Round {
        const char* what;
        std::vector<Area> areas;
    };
    const Round rounds[] = {
        {"one small part", {{200, 150, 12, 9}}},
        {"parts in three corners", {{0, 0, 10, 10}, {628, 370, 12, 14}, {3, 360, 20, 20}}},
        {"a part at the edge, then one beside it before the frame",
         {{634, 100, 6, 30}, {618, 100, 10, 30}}},
        {"overlapping parts", {{300, 200, 30, 20}, {310, 210, 30, 20}}},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.what);
        for (const Area& a : r.areas) paint(a.x, a.y, a.w, a.h);
        auto part = Frame();
        const bool partial = renderer->stats().partial;
        const int redrawn = renderer->stats().redrawnPixels;
        auto whole = WholeFrame();
        ASSERT_TRUE(part && whole);
        std::string where;
        EXPECT_EQ(Differences(*part, *whole, where), 0) << "first " << where;
        EXPECT_TRUE(partial) << "redrawn whole";
        EXPECT_LT(redrawn, ScreenPixels() / 25) << "more than the changed parts were redrawn";
    }
    // A change of the whole picture still redraws all of it.
    canvas->Fill(Green);
    auto part = Frame();
    auto whole = WholeFrame();
    ASSERT_TRUE(part && whole);
    std::string where;
    EXPECT_EQ(Differences(*part, *whole, where), 0) << "first " << where;
    EXPECT_NEAR(PixelAt(*part, {6, -2}).g, 1, 0.02f);
}

TEST_P(PartialRedrawTest, AMovedSpriteLeavesNoTrail) {
    SpriteRenderer& sprite =
        AddSprite(Sprite::Create(Texture2D::Create(100, 100, Red)), {-4, 0, 0});
    WholeFrame();
    for (float x = -3.5f; x <= 4; x += 0.5f) {
        sprite.transform().SetPosition({x, 0, 0});
        auto f = Frame();
        ASSERT_TRUE(f);
        EXPECT_TRUE(renderer->stats().partial);
        EXPECT_LT(renderer->stats().redrawnPixels, ScreenPixels() / 20) << "at " << x;
        const Color was = PixelAt(*f, {x - 0.5f - 0.3f, 0});
        EXPECT_NEAR(was.r, Grey.r, 0.02f) << "a trail left of the sprite at " << x;
        const Color now = PixelAt(*f, {x, 0});
        EXPECT_NEAR(now.r, 1, 0.02f) << "the sprite at " << x;
    }
    auto last = Frame();
    auto whole = WholeFrame();
    std::string where;
    EXPECT_EQ(Differences(*last, *whole, where), 0) << "first " << where;
}

TEST_P(PartialRedrawTest, ManySmallChangesFarApartRedrawLittle) {
    // More changed places than rectangles: they are joined near ones first,
    // not into one box over the whole screen.
    std::vector<SpriteRenderer*> dots;
    for (int i = 0; i < 48; ++i) {
        SpriteRenderer& s = AddSprite(
            Sprite::Create(Texture2D::Create(30, 30, Color::white())),
            {-11.5f + static_cast<float>(i % 8) * 3.2f, -6 + static_cast<float>(i / 8) * 2.4f, 0});
        s.SetColor(Green);
        dots.push_back(&s);
    }
    WholeFrame();
    for (SpriteRenderer* s : dots)
        s->transform().SetPosition(s->transform().position() + Vector3{0.1f, 0.05f, 0});
    auto part = Frame();
    EXPECT_TRUE(renderer->stats().partial);
    EXPECT_LT(renderer->stats().redrawnPixels, ScreenPixels() / 4);
    auto whole = WholeFrame();
    ASSERT_TRUE(part && whole);
    std::string where;
    EXPECT_EQ(Differences(*part, *whole, where), 0) << "first " << where;
}

TEST_P(PartialRedrawTest, AChangeUnderASpriteThatStaysShows) {
    SpriteRenderer& under =
        AddSprite(Sprite::Create(Texture2D::Create(200, 200, Color::white())), {0, 0, 0});
    under.SetColor(Blue);
    SpriteRenderer& over =
        AddSprite(Sprite::Create(Texture2D::Create(100, 100, Color(1, 1, 1, 0.5f))), {0, 0, 0});
    over.SetSortingOrder(1);
    auto before = WholeFrame();
    under.SetColor(Red);
    auto after = Frame();
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(renderer->stats().partial);
    const Color a = PixelAt(*before, {0, 0}), b = PixelAt(*after, {0, 0});
    EXPECT_GT(b.r, a.r + 0.3f) << "the red under the white shows through it";
    EXPECT_LT(b.b, a.b - 0.3f);
}

TEST_P(PartialRedrawTest, NothingChangedDrawsNothing) {
    AddSprite(Sprite::Create(Texture2D::Create(100, 100, Red)), {0, 0, 0});
    WholeFrame();
    EXPECT_FALSE(renderer->RenderFrame());
    // New pixels in a texture nothing on screen shows: nothing to redraw.
    auto unseen = Texture2D::Create(10, 10, Green);
    AddSprite(Sprite::Create(unseen), {40, 0, 0});
    renderer->RenderFrame();
    unseen->Fill(Blue);
    EXPECT_FALSE(renderer->RenderFrame()) << "a change out of sight redraws nothing";
}

TEST_P(PartialRedrawTest, PicturesNotDrawnForAWhileGiveTheirDeviceCopyBackAndDrawAgain) {
    SpriteRenderer& plain = AddSprite(Sprite::Create(Texture2D::Create(60, 60, Red)), {-4, 0, 0});
    SpriteRenderer& made = AddSprite(Sprite::Circle(80), {4, 0, 0});  // remade from its recipe
    made.SetColor(Blue);
    SpriteRenderer& stays = AddSprite(Sprite::Create(Texture2D::Create(40, 40, Green)), {0, 4, 0});
    WholeFrame();
    EXPECT_EQ(renderer->ReleaseUnusedDeviceCopies(3), 0u) << "everything was just drawn";
    plain.SetEnabled(false);
    made.SetEnabled(false);
    for (int i = 0; i < 5; ++i) {
        stays.transform().SetPosition({0.1f * static_cast<float>(i), 4, 0});
        Frame();
    }
    EXPECT_GT(renderer->ReleaseUnusedDeviceCopies(3), 0u) << "the hidden pictures let go";
    plain.SetEnabled(true);
    made.SetEnabled(true);
    auto f = Frame();
    ASSERT_TRUE(f);
    EXPECT_NEAR(PixelAt(*f, {-4, 0}).r, 1, 0.02f) << "uploaded again when drawn";
    EXPECT_NEAR(PixelAt(*f, {4, 0}).b, 1, 0.02f) << "remade and uploaded again";
    EXPECT_NEAR(PixelAt(*f, {0.4f, 4}).g, 1, 0.02f);
    auto whole = WholeFrame();
    std::string where;
    EXPECT_EQ(Differences(*f, *whole, where), 0) << "first " << where;
}

// What the device holds follows what is drawn: small pictures share atlas
// pages only where that batches draws (OpenGL), and the scratch targets of
// masked drawing go once nothing masked has been drawn for a while, leaving
// the frame alone.
TEST_P(PartialRedrawTest, DeviceMemoryHoldsWhatIsDrawnAndMaskTargetsGoWhenUnused) {
    const bool software = GetParam() == RendererKind::Software;
    auto& maskObject = GameObject::Create("Mask");
    maskObject.transform().SetPosition({-4, 0, 0});
    maskObject.AddComponent<SpriteMask>(Sprite::Circle(200));
    SpriteRenderer& masked =
        AddSprite(Sprite::Create(Texture2D::Create(300, 300, Red)), {-4, 0, 0});
    masked.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    SpriteRenderer& moving = AddSprite(Sprite::Create(Texture2D::Create(40, 40, Green)), {4, 0, 0});
    Frame();
    const size_t frameBytes = static_cast<size_t>(ScreenPixels()) * 4;
    DeviceMemory d = renderer->deviceMemory();
    if (software) {
        EXPECT_EQ(d.atlasPages, 0u) << "the software renderer keeps no atlas pages";
        EXPECT_GE(d.pictures, size_t{300 * 300 * 4 + 40 * 40 * 4});
    } else {
        EXPECT_GT(d.atlasPages, 0u);
        EXPECT_GE(d.atlasPictures, size_t{40 * 40 * 4});
    }
    EXPECT_GE(d.targets, 3 * frameBytes) << "the frame and the mask's two scratch targets";

    masked.SetEnabled(false);
    maskObject.SetActive(false);
    for (int i = 0; i < 5; ++i) {
        moving.transform().SetPosition({4 + 0.1f * static_cast<float>(i), 0, 0});
        Frame();
    }
    renderer->ReleaseUnusedDeviceCopies(3);
    d = renderer->deviceMemory();
    EXPECT_EQ(d.targets, frameBytes) << "only the frame is left";
    EXPECT_EQ(d.targetCount, 1);

    // Masked drawing comes back: its targets are made again and draw right.
    masked.SetEnabled(true);
    maskObject.SetActive(true);
    auto f = Frame();
    ASSERT_TRUE(f);
    EXPECT_NEAR(PixelAt(*f, {-4, 0}).r, 1, 0.02f) << "inside the mask";
    EXPECT_NEAR(PixelAt(*f, {-5.4f, 1.4f}).r, 0.5f, 0.02f) << "outside the round mask";
    auto whole = WholeFrame();
    std::string where;
    EXPECT_EQ(Differences(*f, *whole, where), 0) << "first " << where;
}

// A picture of one texel stretched past the screen (a fade, a panel's plain
// colour) is a plain colour wherever a rectangle cuts it, and keeps no
// screen-sized copy for it.
TEST_P(PartialRedrawTest, AStretchedSingleTexelIsAPlainColourCutExactly) {
    SpriteRenderer& veil =
        AddSprite(Sprite::Create(Texture2D::Create(1, 1, Color(1, 0, 0, 0.5f))), {0.3f, 0, 0});
    veil.transform().SetLocalScale({3000, 2000, 1});  // 30 x 20 units: past every edge
    veil.SetSortingOrder(1);
    SpriteRenderer& under = AddSprite(Sprite::Create(Noise(50, 50, 7)), {-3, 0, 0});
    Frame();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        under.transform().SetPosition({-3 + 0.3f * static_cast<float>(i), 0, 0});
        auto f = Frame();
        ASSERT_TRUE(f);
        EXPECT_TRUE(renderer->stats().partial) << "a small move redraws a small part";
        auto whole = WholeFrame();
        std::string where;
        EXPECT_EQ(Differences(*f, *whole, where), 0) << "first " << where;
        const Color c = PixelAt(*f, {4, 4});
        EXPECT_NEAR(c.r, 0.75f, 0.02f) << "half red over the grey";
        EXPECT_NEAR(c.g, 0.25f, 0.02f);
    }
    // Small scaled pictures may keep copies; the veil's would be a screenful.
    EXPECT_LT(renderer->deviceMemory().scaledCopies, static_cast<size_t>(ScreenPixels()))
        << "no copy kept for the plain colour";
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, PartialRedrawTest,
                         testing::Values(RendererKind::OpenGL, RendererKind::Software),
                         [](const testing::TestParamInfo<RendererKind>& info) {
                             return info.param == RendererKind::OpenGL ? std::string("OpenGL")
                                                                       : std::string("Software");
                         });

}  // namespace
