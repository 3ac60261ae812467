// Textures in memory, PNG files, sprites (geometry and outline meshes),
// the shape factories and sprite atlases. None of this needs a window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/render/Emoji.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"
#include "harness/Pictures.h"

using namespace engine;

namespace {

// Adds nothing of its own to HarnessTest. The tests rely on harness().dataDir() as the folder for
// the files they write and on log() to see what the engine reported.
class SpriteTest : public testing_harness::HarnessTest {};

// Signed area by the shoelace sum: positive when the vertices run counter-clockwise, negative when
// clockwise, zero for an empty list. The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0
// = 2, and half of that is 1. The outline tests use the sign to check winding as well as size.
float PolygonArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulo pairs the last vertex with the first, which closes the polygon.
        const Vector2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

TEST_F(SpriteTest, PixelsUseABottomLeftOriginAndStayInside) {
    Texture2D t(4, 3);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(3, 2, {0, 0, 1, 1});
    t.SetPixel(9, 9, {0, 1, 0, 1});  // outside: ignored
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t.GetPixels32().front(), (Color32{255, 0, 0, 255})) << "bottom row first";
    EXPECT_EQ(t.GetPixels32().back(), (Color32{0, 0, 255, 255})) << "top-right last";
    EXPECT_EQ(t.GetPixel32(-1, 0), Color32{}) << "outside reads clear";
    // A 4 x 3 texture needs 12 pixels. The read that follows shows that the refused call did not
    // touch what was there.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5))) << "wrong count is refused";
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
}

TEST_F(SpriteTest, PngRoundTripKeepsSizeOrientationAndAlpha) {
    // Unequal sides and marks in two opposite corners make a swapped width and height, or a
    // picture flipped either way, show up in the pixel comparison.
    auto t = Texture2D::Create(5, 3, {0, 0, 0, 0});
    t->SetPixel(0, 2, {1, 0, 0, 1});     // top-left
    t->SetPixel(4, 0, {0, 1, 0, 0.5f});  // bottom-right, half transparent
    const std::string path = harness().dataDir() + "/t.png";
    ASSERT_TRUE(t->SavePNG(path));
    auto back = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
    // A loaded texture is named after its file, without folder or extension.
    EXPECT_EQ(back->name(), "t");

    // Starts at 1 x 1 so that the 5 below can only come from the decoded picture.
    Texture2D fromBytes(1, 1);
    ASSERT_TRUE(fromBytes.LoadImage(t->EncodeToPNG()));
    EXPECT_EQ(fromBytes.width(), 5) << "decoding takes the file's size";
    EXPECT_EQ(fromBytes.GetPixels32(), t->GetPixels32());
}

TEST_F(SpriteTest, BadImagesAndPathsFailWithAMessage) {
    Texture2D t(2, 2, {1, 1, 1, 1});
    // Four bytes are shorter than the eight-byte PNG signature, so no decoder can take them for a
    // picture.
    EXPECT_FALSE(t.LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(t.width(), 2) << "a failed decode leaves the texture as it was";
    EXPECT_EQ(Texture2D::LoadFromFile(harness().dataDir() + "/missing.png"), nullptr);
    EXPECT_TRUE(log().Contains("missing.png"));
    {
        // The braces end the stream's life before the load below. Its destructor flushes and
        // closes the file, so the text is on disk when LoadFromFile opens it.
        std::ofstream junk(harness().dataDir() + "/junk.png");
        junk << "not a picture";
    }
    EXPECT_EQ(Texture2D::LoadFromFile(harness().dataDir() + "/junk.png"), nullptr);
    // Nothing in this test makes the folder "nope", so the file has nowhere to go. The log has to
    // name the path that failed.
    EXPECT_FALSE(t.SavePNG(harness().dataDir() + "/nope/x.png"));
    EXPECT_TRUE(log().Contains("nope/x.png"));
}

// Pictures from outside: one whose header claims more pixels than the bound
// is refused without being decoded; a decoder's warning about a picture it
// could read is one line of the game's log, not text on standard error.
TEST_F(SpriteTest, DecodesAreBoundedAndTheirWarningsGoToTheLog) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // An empty initializer takes ImageBound's defaults, which the first case's message shows
        // to be 4096 x 4096.
        ImageBound bound;
        int width;         // after the decode (2: unchanged)
        const char* says;  // a part of the one line logged
    };
    // The 65 x 10 picture is over its bound in width alone, which is enough to refuse it, while 64
    // x 64 under the same bound is let through, so the limit is inclusive. A null message means
    // that nothing may be logged.
    const Case cases[] = {
        {"huge header",
         testing_harness::PngClaimingSize(20000, 20000),
         {},
         2,
         "20000x20000 pixels, more than the 4096x4096 allowed"},
        {"over a small bound",
         Texture2D::Create(65, 10)->EncodeToPNG(),
         {64, 64},
         2,
         "65x10 pixels, more than the 64x64 allowed"},
        {"at the bound", Texture2D::Create(64, 64)->EncodeToPNG(), {64, 64}, 64, nullptr},
        {"damaged text chunk",
         testing_harness::PngWithDamagedTextChunk(),
         {},
         4,
         "decoded with a warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below must cover this case alone, so lines from the case before are dropped.
        log().Clear();
        // No accepted picture in the table is 2 wide, so a width of 2 after the call means that
        // the texture was left alone.
        Texture2D t(2, 2);
        // Capture has to begin before the decode and be ended by GetCapturedStderr in the same
        // pass. libpng's default handlers write to standard error, and their lines start with its
        // name.
        testing::internal::CaptureStderr();
        // The expected width doubles as the expected result. The damaged text chunk still counts
        // as success, with width 4, although it logs a line.
        EXPECT_EQ(t.LoadImage(c.bytes, c.bound), c.width != 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("libpng"), std::string::npos) << printed;
        // Errors and warnings are added together, so either level will do, but two lines for one
        // picture fail.
        EXPECT_EQ(log().Count(LogLevel::Error) + log().Count(LogLevel::Warning), c.says ? 1 : 0);
        if (c.says) {
            EXPECT_TRUE(log().Contains(c.says));
        }
        EXPECT_EQ(t.width(), c.width);
    }
}

TEST_F(SpriteTest, SpriteGeometryFollowsRectPivotAndPixelsPerUnit) {
    struct Case {
        Rect rect;
        Vector2 pivot;
        float ppu;
        // Expected corners in world units: min is -pivot * size / ppu and max is (1 - pivot) *
        // size / ppu. The third case is 100 x 60 pixels at 50 per unit, so 2 x 1.2 units, and
        // pivot (1, 0.5) gives x from -2 to 0 and y from -0.6 to 0.6. The rectangle's offset of
        // (50, 20) plays no part.
        Vector2 min, max;
    };
    const Case cases[] = {
        {{0, 0, 200, 100}, {0.5f, 0.5f}, 100, {-1, -0.5f}, {1, 0.5f}},
        {{0, 0, 200, 100}, {0, 0}, 100, {0, 0}, {2, 1}},
        {{50, 20, 100, 60}, {1, 0.5f}, 50, {-2, -0.6f}, {0, 0.6f}},
    };
    auto tex = Texture2D::Create(256, 128, Color::white());
    for (const Case& c : cases) {
        auto s = Sprite::Create(tex, c.rect, c.pivot, c.ppu);
        ASSERT_TRUE(s);
        Bounds b = s->bounds();
        EXPECT_NEAR(b.min.x, c.min.x, 1e-5);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-5);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-5);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-5);
    }
    // The texture is 256 x 128, so from (200, 100) there are 56 x 28 pixels left of the 500 x 500
    // asked for.
    auto clamped = Sprite::Create(tex, {200, 100, 500, 500});
    EXPECT_EQ(clamped->rect(), (Rect{200, 100, 56, 28})) << "rectangles stay inside the texture";
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

TEST_F(SpriteTest, OpaqueSpriteOutlineIsItsRectangle) {
    auto s = Sprite::Create(Texture2D::Create(200, 100, Color::white()));
    ASSERT_EQ(s->vertices().size(), 4u);
    // Two triangles of three indices each, sharing the four corners.
    EXPECT_EQ(s->triangles().size(), 6u);
    EXPECT_EQ(s->uv().size(), 4u);
    EXPECT_NEAR(PolygonArea(s->vertices()), 2.0f, 1e-5) << "2 x 1 units, counter-clockwise";
    for (Vector2 uv : s->uv()) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
    }
}

TEST_F(SpriteTest, OutlineOfAShapeHugsItsDrawnPixels) {
    // 100 pixels across make one world unit here, so the disc has radius 0.5 and an area of about
    // 0.785.
    auto circle = Sprite::Circle(100);
    const auto& v = circle->vertices();
    ASSERT_GE(v.size(), 8u);
    const float area = PolygonArea(v);
    EXPECT_GT(area, 0) << "counter-clockwise";
    EXPECT_NEAR(area, Mathf::PI * 0.25f, 0.03f) << "close to the disc of radius 0.5";
    // The limit is about 0.566. A corner of the full square lies 0.707 from the centre and would
    // fail, while vertices a little outside the rim at 0.5 are allowed.
    for (Vector2 p : v) EXPECT_LE(p.Magnitude(), 0.5f * std::sqrt(2.0f) * 0.8f) << "no corner kept";
    const auto& tri = circle->triangles();
    ASSERT_EQ(tri.size() % 3, 0u);
    // Indices point into the vertex list, so one equal to its size would already be out of range.
    for (uint16_t i : tri) EXPECT_LT(i, v.size());
    ASSERT_EQ(circle->physicsShape().size(), 1u);
    EXPECT_EQ(circle->physicsShape()[0].size(), v.size());
    // uv maps each vertex to its place in the texture.
    for (size_t i = 0; i < v.size(); ++i) {
        // The pivot is in the centre and the sprite is one unit wide, so adding 0.5 turns a
        // position into a texture coordinate: x = -0.5 gives 0 and x = 0.5 gives 1.
        EXPECT_NEAR(circle->uv()[i].x, v[i].x + 0.5f, 1e-4);
        EXPECT_NEAR(circle->uv()[i].y, v[i].y + 0.5f, 1e-4);
    }
}

TEST_F(SpriteTest, ShapesAreFilledAntialiasedAndCached) {
    auto c = Sprite::Circle(64, {1, 0, 0, 1});
    // GetPixel32 needs the concrete Texture2D, so the sprite's texture pointer is cast down to it.
    // The cast gives null for another kind of texture.
    auto* t = dynamic_cast<Texture2D*>(c->texture().get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixel32(32, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel32(0, 0).a, 0) << "corners are outside the circle";
    // The leftmost pixel of the middle row, where the circle touches the side of its picture and
    // covers the pixel in part.
    const uint8_t edge = t->GetPixel32(0, 32).a;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "the rim is smoothed";
    // This compares pointers, so it asks for the very same sprite and not merely an equal one. The
    // colour is part of the request, as the next check shows.
    EXPECT_EQ(Sprite::Circle(64, {1, 0, 0, 1}), c) << "same request, same sprite";
    EXPECT_NE(Sprite::Circle(64, {0, 1, 0, 1}), c);

    auto r = Sprite::RoundedRect(120, 60, 20);
    auto* rt = dynamic_cast<Texture2D*>(r->texture().get());
    EXPECT_EQ(rt->GetPixel32(60, 30).a, 255);
    EXPECT_EQ(rt->GetPixel32(60, 0).a, 255) << "straight edges are solid";
    EXPECT_EQ(rt->GetPixel32(0, 0).a, 0) << "the corner is cut";
    // The border equals the corner radius on all four sides, which keeps the rounded corners out
    // of the middle part.
    EXPECT_EQ(r->border(), (Vector4{20, 20, 20, 20}));
}

// The rim of a rounded rectangle: each corner is a quarter of the circle of
// the same radius, and the straight edges fade across their width exactly as
// at the middle of the edge, all the way to the corners.
TEST_F(SpriteTest, RoundedRectCornersAreCircleQuartersAndEdgesUniform) {
    // The sizes cover a wide and a tall shape, odd sides, and the smallest radius, where each
    // corner is a single pixel.
    for (auto [w, h, radius] :
         {std::array{90, 40, 12}, std::array{41, 77, 20}, std::array{30, 30, 1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " r" + std::to_string(radius));
        auto* rect = dynamic_cast<Texture2D*>(Sprite::RoundedRect(w, h, radius)->texture().get());
        // A circle of diameter 2 * radius has quarters of radius x radius pixels, so its
        // bottom-left quarter lines up with the rectangle's corner pixel for pixel.
        auto* disc = dynamic_cast<Texture2D*>(Sprite::Circle(2 * radius)->texture().get());
        ASSERT_TRUE(rect && disc);
        for (int y = 0; y < radius; ++y)
            for (int x = 0; x < radius; ++x) {
                const int round = disc->GetPixel32(x, y).a;
                EXPECT_NEAR(rect->GetPixel32(x, y).a, round, 1) << x << "," << y;
                // The opposite corner is compared after a half turn: in the 90 x 40 case (0, 0)
                // maps to (89, 39). One step of alpha is allowed for rounding.
                EXPECT_NEAR(rect->GetPixel32(w - 1 - x, h - 1 - y).a, round, 1) << x << "," << y;
            }
        // Along the bottom edge, each row between the corners must equal its own middle pixel. For
        // width 90 and radius 12 that is x from 12 to 77. No tolerance is given here, unlike at
        // the corners.
        for (int y = 0; y < radius; ++y)
            for (int x = radius; x < w - radius; ++x)
                EXPECT_EQ(rect->GetPixel32(x, y).a, rect->GetPixel32(w / 2, y).a) << x << "," << y;
        // The same for the left edge, with the columns compared along their height.
        for (int x = 0; x < radius; ++x)
            for (int y = radius; y < h - radius; ++y)
                EXPECT_EQ(rect->GetPixel32(x, y).a, rect->GetPixel32(x, h / 2).a) << x << "," << y;
        EXPECT_EQ(rect->GetPixel32(w / 2, h / 2).a, 255);
    }
}

// Pixels a picture can make again: made on first read, let go after an
// upload and remade the same when read again; a change to the pixels ends it,
// and text, emoji and circle pictures are made again the same.
TEST_F(SpriteTest, RemakeablePixelsAreMadeOnReadLetGoAndRemadeUntilChanged) {
    // Counts the calls of the drawing function. It is captured by reference, so it is declared
    // before the texture that keeps the function.
    int draws = 0;
    auto t = Texture2D::Drawn(3, 2, [&draws] {
        ++draws;
        std::vector<Color32> px(6, Color32{10, 20, 30, 255});
        // Rows start at the bottom, so index 5 is x = 2, y = 1 in a picture 3 wide: 1 * 3 + 2.
        px[5] = Color32{1, 2, 3, 4};
        return px;
    });
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_TRUE(t->pixelsReleased()) << "nothing made before it is needed";
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(t->GetPixel32(2, 1), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(t->GetPixels32().size(), 6u);
    EXPECT_EQ(draws, 1) << "made once, then kept until let go";

    t->ReleaseRemakeablePixels();
    EXPECT_TRUE(t->pixelsReleased());
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(draws, 2);

    // The count stays at 2 below: this write lands on the pixels that the last read had remade,
    // and after it the drawing function is not called again.
    t->SetPixel32(0, 0, Color32{9, 9, 9, 9});
    t->ReleaseRemakeablePixels();
    EXPECT_FALSE(t->pixelsReleased()) << "changed pixels cannot be remade, so they stay";
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{9, 9, 9, 9}));
    EXPECT_EQ(draws, 2);

    Texture2D plain(2, 2, Color::white());
    plain.ReleaseRemakeablePixels();
    EXPECT_FALSE(plain.pixelsReleased()) << "pixels with no remake are always kept";

    // The vector owns the sprites, so they and their textures stay alive through the loop that
    // uses raw texture pointers.
    std::vector<std::shared_ptr<Sprite>> made{Sprite::FromText("Ab", 40, Color::white()),
                                              Sprite::Circle(30, Color::white())};
    if (Emoji::IsAvailable()) made.push_back(Sprite::FromEmoji("\xF0\x9F\x8D\x8E", 48));
    for (const auto& sprite : made) {
        ASSERT_TRUE(sprite);
        SCOPED_TRACE(sprite->name());
        auto* pt = dynamic_cast<Texture2D*>(sprite->texture().get());
        ASSERT_TRUE(pt);
        // Has to be a copy: the texture's own pixels are let go on the next line, and this is what
        // the remade ones are compared with.
        const std::vector<Color32> drawn = pt->GetPixels32();
        pt->ReleaseRemakeablePixels();
        EXPECT_TRUE(pt->pixelsReleased());
        EXPECT_EQ(pt->GetPixels32(), drawn) << "made again, the same";
    }
}

TEST_F(SpriteTest, AtlasFindsSpritesByName) {
    SpriteAtlas atlas("Letters");
    auto a = Sprite::Circle(8);
    EXPECT_TRUE(atlas.Add("a", a));
    // A null sprite is refused and leaves no entry behind, so the count and the list of names
    // still show "a" alone.
    EXPECT_FALSE(atlas.Add("b", nullptr));
    EXPECT_EQ(atlas.GetSprite("a"), a);
    EXPECT_EQ(atlas.GetSprite("b"), nullptr);
    EXPECT_EQ(atlas.spriteCount(), 1);
    EXPECT_EQ(atlas.names(), std::vector<std::string>{"a"});
}

}  // namespace
