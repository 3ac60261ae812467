// What each brush kind does to a known buffer, the brush settings, and the
// stamp meshes made from sprites.
#include <gtest/gtest.h>

#include <cmath>

#include "ColouringWorld.h"
#include "colouring/BufferPainter.h"
#include "colouring/SaveLoad.h"
#include "colouring/SpriteToMesh.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

using namespace engine;
using colouring::BrushType;

namespace colouring_tests {
namespace {

const Color Red{1, 0, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color Clear{0, 0, 0, 0};

class BrushTest : public ColouringWorld {
protected:
    // Painted pixels (alpha above half) of the buffer row through y, as [first, last] x.
    std::pair<int, int> PaintedSpanInRow(const Texture2D& t, int y) {
        int first = -1, last = -1;
        for (int x = 0; x < t.width(); ++x)
            if (t.GetPixel(x, y).a > 0.5f) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    std::pair<int, int> PaintedSpanInColumn(const Texture2D& t, int x) {
        int first = -1, last = -1;
        for (int y = 0; y < t.height(); ++y)
            if (t.GetPixel(x, y).a > 0.5f) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }
};

// One stamp at the centre of a buffer that starts transparent or red.
struct StampCase {
    const char* name;
    BrushType kind;
    bool startRed;
    Color atStamp;  // the centre pixel afterwards
    Color farAway;  // a corner pixel afterwards
};

TEST_F(BrushTest, EachKindChangesTheBufferWhereItShould) {
    const StampCase cases[] = {
        {"stroke paints where it lands", BrushType::Stroke, false, Blue, Clear},
        {"marker paints where it lands", BrushType::Marker, false, Blue, Clear},
        {"eraser takes the alpha away", BrushType::Eraser, true, {1, 0, 0, 0}, Red},
        {"fill covers everything", BrushType::Fill, false, Blue, Blue},
        {"clear empties everything", BrushType::Clear, true, Clear, Clear},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSettings settings;
        settings.transparent = !c.startRed;
        settings.initColor = Red;
        colouring::Paintable& p = AddPicture(settings);
        brush->SetBrushColor(Blue);
        brush->SetBrushType(c.kind);
        StampAt(p, {{0, 0}});
        auto pixels = ReadBuffer(p);
        const Color centre = pixels->GetPixel(128, 128);
        if (c.kind == BrushType::Eraser)
            EXPECT_NEAR(centre.a, 0, 0.03f) << "whatever the brush colour, only alpha goes";
        else
            EXPECT_TRUE(Near(centre, c.atStamp)) << centre;
        EXPECT_TRUE(Near(pixels->GetPixel(2, 2), c.farAway)) << pixels->GetPixel(2, 2);
        Destroy(p.gameObject());
        Step();
    }
}

TEST_F(BrushTest, MarkerIsHalfAsWideAsStrokeAndEquallyTall) {
    colouring::Paintable& p = AddPicture();
    brush->SetBrushType(BrushType::Stroke);
    StampAt(p, {{0, 0}});
    auto stroke = ReadBuffer(p);
    brush->SetBrushType(BrushType::Marker);
    StampAt(p, {{0, 0}});
    auto marker = ReadBuffer(p);
    const auto sw = PaintedSpanInRow(*stroke, 128), mw = PaintedSpanInRow(*marker, 128);
    const auto sh = PaintedSpanInColumn(*stroke, 128), mh = PaintedSpanInColumn(*marker, 128);
    ASSERT_GE(sw.first, 0);
    ASSERT_GE(mw.first, 0);
    const float strokeWidth = static_cast<float>(sw.second - sw.first + 1);
    const float markerWidth = static_cast<float>(mw.second - mw.first + 1);
    EXPECT_NEAR(markerWidth, strokeWidth * 0.5f, 1.5f);
    EXPECT_EQ(mh, sh) << "equally tall";
    // The stamp is square in buffer pixels: the stretch of S.x undoes the camera's.
    EXPECT_NEAR(strokeWidth, static_cast<float>(sh.second - sh.first + 1), 1.5f);
}

TEST_F(BrushTest, MirrorCopiesLandAtTheRotatedPlaces) {
    colouring::Paintable& p = AddPicture();
    brush->SetBrushScale(5);
    brush->SetMirrorPatternCount(4);
    brush->lineColors = {Red, {0, 1, 0, 1}, Blue, {1, 1, 0, 1}};
    brush->SetBrushColorMultiple(true);
    brush->SetBrushType(BrushType::Mirror);
    StampAt(p, {{2, 0}});
    // Copy k sits at (2, 0) turned by k x 90 degrees, in colour k.
    const Vector2 places[] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Near(BufferAt(p, places[k]), brush->lineColors[k]))
            << "copy " << k << ": " << BufferAt(p, places[k]);
    EXPECT_TRUE(Near(BufferAt(p, {2, 2}), Clear)) << "nothing between the copies";

    // One colour again after SetBrushColor, even though multiple colours were on.
    brush->SetBrushColor(Blue);
    EXPECT_FALSE(brush->UseMultipleColors());
    StampAt(p, {{2, 0}});
    for (const Vector2 at : places) EXPECT_TRUE(Near(BufferAt(p, at), Blue)) << BufferAt(p, at);

    brush->SetMirrorPatternCount(0);
    StampAt(p, {{2, 0}});
    EXPECT_TRUE(Near(BufferAt(p, {2, 0}), Clear)) << "no copies, nothing drawn";
}

TEST_F(BrushTest, SprayScattersSmallDotsWithinItsEllipse) {
    colouring::Paintable& p = AddPicture();
    // A stamp ten units wide, so that a tenth of it still covers a few pixels.
    brush->SetBrushTexture(Sprite::Create(Texture2D::Create(1000, 1000, Color::white())));
    brush->SetBrushScale(2);
    brush->SetBrushType(BrushType::Spray);
    StampAt(p, {{0, 0}});
    auto pixels = ReadBuffer(p);
    // Ellipse radii in buffer pixels: brushScale render units in y, x stretched by finalAspect.
    const Vector2 centre = BufferPixelOf(p, {0, 0});
    const Vector2 edge = BufferPixelOf(p, {2 * rendering->finalAspect(), 2});
    const float rx = edge.x - centre.x + 3, ry = edge.y - centre.y + 3;  // plus a dot's size
    int painted = 0, outside = 0;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            if (pixels->GetPixel(x, y).a > 0.1f) {
                ++painted;
                const float dx = (static_cast<float>(x) - centre.x) / rx,
                            dy = (static_cast<float>(y) - centre.y) / ry;
                if (dx * dx + dy * dy > 1) ++outside;
            }
    EXPECT_GT(painted, 0);
    EXPECT_EQ(outside, 0);
    // Ten dots, each a tenth of a stamp: far less than one full stamp's area.
    brush->SetBrushType(BrushType::Stroke);
    StampAt(p, {{0, 0}});
    int stamp = 0;
    const auto buffer = ReadBuffer(p);  // kept alive while its pixels are walked
    for (Color32 c : buffer->GetPixels32()) stamp += c.a > 25 ? 1 : 0;
    EXPECT_LT(painted, stamp / 5);
}

TEST_F(BrushTest, PatternTilesStayAnchoredAndSquare) {
    // Vertical stripes: the left half of each tile is opaque.
    auto tile = Texture2D::Create(8, 8, Clear);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) tile->SetPixel(x, y, Color::white());
    tile->SetWrapMode(TextureWrapMode::Repeat);
    brush->SetPatternTexture(Sprite::Create(tile, {0, 0, 8, 8}, {0.5f, 0.5f}, 1));
    brush->SetPatternScale(1);
    brush->SetBrushScale(10);
    brush->SetBrushColor(Blue);
    brush->SetBrushType(BrushType::Pattern);
    colouring::Paintable& p = AddPicture();
    StampAt(p, {{0, 0}});
    auto pixels = ReadBuffer(p);
    // Rising edges along the middle row repeat once per tile: 1 world unit of
    // the 10-unit view, 25.6 pixels of this 256-pixel buffer.
    std::vector<int> rises;
    for (int x = 1; x < pixels->width(); ++x)
        if (pixels->GetPixel(x, 128).a > 0.5f && pixels->GetPixel(x - 1, 128).a <= 0.5f)
            rises.push_back(x);
    ASSERT_GE(rises.size(), 3u);
    for (size_t i = 1; i < rises.size(); ++i) EXPECT_NEAR(rises[i] - rises[i - 1], 25.6f, 1.5f);
    EXPECT_TRUE(Near(pixels->GetPixel(rises[1] + 3, 128), Blue)) << "tinted by the brush colour";

    // A stamp a little to the right continues the same stripes rather than
    // starting its own: where both lie, clear stays clear and solid stays solid
    // (only the soft edges of the stripes add up).
    input->Points().push_back({0.3f, 0, RenderSize});
    rendering->DrawQueued();
    auto both = ReadBuffer(p);
    for (int x = 60; x < 125; ++x) {
        const float before = pixels->GetPixel(x, 128).a, after = both->GetPixel(x, 128).a;
        if (before > 0.95f) {
            EXPECT_GT(after, 0.95f) << "x " << x;
        }
        if (before < 0.02f) {
            EXPECT_LT(after, 0.1f) << "x " << x;
        }
    }
}

TEST_F(BrushTest, StampScaleFollowsTheScreenAndBufferAspects) {
    Screen::SetResolution(1920, 1080);
    PictureSettings settings;
    settings.width = settings.height = 1024;
    colouring::Paintable& p = AddPicture(settings);
    brush->SetBrushScale(2);
    brush->SetBrushType(BrushType::Stroke);
    StampAt(p, {{0, 0}});
    EXPECT_NEAR(rendering->finalAspect(), 1.7778f, 1e-3f);
    EXPECT_NEAR(rendering->stampScale().x, 0.2667f, 1e-3f);
    EXPECT_NEAR(rendering->stampScale().y, 0.15f, 1e-4f);
    EXPECT_NEAR(rendering->stampScale().z, 0.075f, 1e-6f);
}

TEST_F(BrushTest, RotateVectorTurnsCounterClockwise) {
    const Vector2 v = colouring::RenderingController::RotateVector({1, 0}, 90);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 1, 1e-5f);
}

TEST_F(BrushTest, SettersKeepMaterialsAndMeshesInStep) {
    EXPECT_FLOAT_EQ((brush->SetMirrorPatternCount(6), brush->LineCount()), 6.0f);
    brush->SetPatternScale(3);
    EXPECT_FLOAT_EQ(brush->PatternMat()->GetFloat("_PatternScale"), 3);
    auto picture = Sprite::Create(Texture2D::Create(20, 10, Color::white()));
    brush->SetBrushTexture(picture);
    EXPECT_EQ(brush->BrushMat()->GetTexture("_BrushTex"), picture->texture());
    ASSERT_TRUE(brush->BrushMesh());
    EXPECT_EQ(brush->BrushMesh()->vertices().size(), picture->vertices().size());
}

// A round stamp with a soft rim, as the scene's brush: 128 pixels at 50 per unit.
std::shared_ptr<Sprite> SoftStamp() {
    const int n = 128;
    auto tex = Texture2D::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp((n / 2.0f - 2 - d) / 12, 0.0f, 1.0f)));
        }
    return Sprite::Create(tex, {0, 0, static_cast<float>(n), static_cast<float>(n)}, {0.5f, 0.5f},
                          50);
}

// Soft edges keep the paint's own colour (straight alpha) in the buffer and
// in the saved file, so they show no grey or dark fringe.
TEST_F(BrushTest, SoftEdgesKeepTheirColourInTheBufferAndTheFile) {
    brush->SetBrushTexture(SoftStamp());
    brush->brushScale = 8;
    brush->SetBrushColor({1, 0.5f, 0, 1});
    PictureSettings settings;
    settings.name = "Soft";
    colouring::Paintable& p = AddPicture(settings);
    StampAt(p, {{0, 0}});
    int soft = 0;
    for (Color32 c : p.Buffer()->GetPixels32()) {
        if (c.a == 0 || c.a == 255) continue;
        ++soft;
        ASSERT_EQ(c, (Color32{255, 128, 0, c.a})) << "a soft pixel keeps the colour";
    }
    EXPECT_GT(soft, 100) << "the rim is soft";
    ASSERT_NE(p.SaveLoad(), nullptr);
    p.SaveLoad()->SavePNG("Soft");
    auto saved = Texture2D::LoadFromFile(p.SaveLoad()->FilePath("Soft"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetPixels32(), p.Buffer()->GetPixels32()) << "the file holds the same pixels";
}

// Laying paint over paint, in 0-255 units: what shows through is weighed by
// its alpha, so half a stamp of red over blue is an even mix, over nothing
// it is red at half strength, and the picture's shape bounds the alpha.
TEST(BufferPainterTest, OverMixesStraightColours) {
    struct Case {
        const char* name;
        Color32 dst, colour;
        int cover, shape;
        Color32 out;
    };
    const Case cases[] = {
        {"over nothing", {0, 0, 0, 0}, {255, 0, 0, 255}, 128, 255, {255, 0, 0, 128}},
        {"over opaque blue", {0, 0, 255, 255}, {255, 0, 0, 255}, 128, 255, {128, 0, 127, 255}},
        {"over half-clear blue", {0, 0, 255, 128}, {255, 0, 0, 255}, 128, 255, {170, 0, 85, 192}},
        {"full cover replaces", {0, 0, 255, 255}, {0, 255, 0, 255}, 255, 255, {0, 255, 0, 255}},
        {"no cover keeps", {0, 0, 255, 255}, {0, 255, 0, 255}, 0, 255, {0, 0, 255, 255}},
        {"outside the shape", {0, 0, 0, 0}, {255, 0, 0, 255}, 255, 0, {0, 0, 0, 0}},
        {"at the shape's soft edge", {0, 0, 0, 0}, {255, 0, 0, 255}, 255, 100, {255, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        const Color32 out = colouring::BufferPainter::Over(c.dst, c.colour, c.cover, c.shape);
        EXPECT_EQ(out, c.out) << c.name << ": " << int(out.r) << " " << int(out.g) << " "
                              << int(out.b) << " " << int(out.a);
    }
}

// A stamp painted on the CPU covers the pixels its traced mesh covers when
// the graphics device draws it through the render camera's view.
TEST_F(BrushTest, CpuStampCoversWhatItsTracedMeshDrawsOnTheDevice) {
    brush->SetBrushTexture(SoftStamp());
    brush->brushScale = 12;
    brush->brushRotation = 30;
    brush->SetBrushColor(Color::white());
    colouring::Paintable& p = AddPicture();
    const Vector2 at{0.7f, -0.4f};
    StampAt(p, {at});
    auto device = RenderTexture::Create(p.Buffer()->width(), p.Buffer()->height());
    ASSERT_TRUE(device->Create());
    Graphics::SetRenderTarget(device);
    Graphics::SetView(*renderCamera);
    Graphics::Clear(Color::clear());
    const Vector3 s = rendering->stampScale();
    brush->BrushMat()->SetInt("_BlendOp", 0);
    brush->BrushMat()->SetColor("_BrushColor", Color::white());
    Graphics::DrawMesh(*brush->BrushMesh(), Affine2D::TRS(at, 30, s.XY()), *brush->BrushMat());
    Graphics::SetRenderTarget(nullptr);
    Graphics::ResetView();
    Texture2D drawn(1, 1);
    ASSERT_TRUE(drawn.ReadPixels(*device));
    const auto cpu = ReadBuffer(p);
    int covered = 0, off = 0, far = 0;
    for (int y = 0; y < cpu->height(); ++y)
        for (int x = 0; x < cpu->width(); ++x) {
            const int a = cpu->GetPixel32(x, y).a, b = drawn.GetPixel32(x, y).a;
            covered += a > 0 || b > 0;
            off += std::abs(a - b) > 16;
            far += std::abs(a - b) > 96;
        }
    ASSERT_GT(covered, 1000);
    EXPECT_LT(off, covered / 20) << off << " of " << covered << " pixels differ by more than 16";
    EXPECT_EQ(far, 0) << "no pixel differs by much";
}

TEST(SpriteToMeshTest, OpaqueSpriteGivesItsFourCornerMesh) {
    // 40 x 20 pixels at 100 per unit, pivot at the centre.
    auto sprite = Sprite::Create(Texture2D::Create(40, 20, Color::white()));
    auto mesh = colouring::SpriteToMesh().ConvertToMesh(sprite);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertices().size(), 4u);
    ASSERT_EQ(mesh->uv().size(), 4u);
    ASSERT_EQ(mesh->triangles().size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 v = mesh->vertices()[i];
        EXPECT_EQ(v.z, 0);
        EXPECT_NEAR(std::fabs(v.x), 0.2f, 1e-5f) << "a corner";
        EXPECT_NEAR(std::fabs(v.y), 0.1f, 1e-5f);
        EXPECT_NEAR(mesh->uv()[i].x, v.x > 0 ? 1 : 0, 1e-5f) << "its texture corner";
        EXPECT_NEAR(mesh->uv()[i].y, v.y > 0 ? 1 : 0, 1e-5f);
    }
    EXPECT_FALSE(colouring::SpriteToMesh().ConvertToMesh(nullptr));
}

TEST(SpriteToMeshTest, ConcaveBrushKeepsItsHollow) {
    // An L: the top-right quarter is empty, so no triangle may cover it.
    auto tex = Texture2D::Create(20, 20, Color::white());
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) tex->SetPixel(x, y, Color::clear());
    auto mesh = colouring::SpriteToMesh().ConvertToMesh(Sprite::Create(tex));
    ASSERT_TRUE(mesh);
    float area = 0;
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    EXPECT_NEAR(area, 0.03f, 1e-4f) << "three of the four 0.1 x 0.1 quarters";
}

}  // namespace
}  // namespace colouring_tests
