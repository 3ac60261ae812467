// Shapes from pixels: outlines traced around a sprite's opaque pixels (holes
// included), their triangulation, and polygon colliders filled from them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Triangulation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteOutline.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

using Outline = std::vector<Vector2>;
using Outlines = std::vector<Outline>;

constexpr Color32 Solid{255, 255, 255, 255};

// Pixels from rows drawn top row first: '#' solid, anything else clear.
std::vector<Color32> Pixels(const std::vector<std::string>& rows) {
    // The width comes from the first row, so a drawing needs at least one row, and no later row
    // may be shorter, because the characters are indexed unchecked.
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::vector<Color32> px(static_cast<size_t>(w * h));
    // Pixel row 0 is the bottom of the picture while rows[0] is its top, hence h - 1 - y. For the
    // four-row L, y = 0 reads rows[3], "####", and fills px[0] to px[3].
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)] == '#')
                px[static_cast<size_t>(y * w + x)] = Solid;
    return px;
}

// A ring of the two radii (pixels) centred in a size x size texture, with a
// soft (anti-aliased) edge as drawn pictures have.
std::shared_ptr<Texture2D> Ring(int size, float outer, float inner) {
    auto tex = Texture2D::Create(size, size);
    // For an even size the centre falls on a corner between pixels: 128 gives 64, with pixel
    // centres at 63.5 and 64.5 beside it, so the ring comes out symmetric.
    float c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d =
                std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            // The distance to the nearer edge, positive inside the ring, plus half a pixel. With
            // radii 60 and 30, d = 59.8 gives min(0.2, 29.8) + 0.5 = 0.7, d = 60 gives 0.5 and d =
            // 60.5 gives 0, so half cover falls exactly on the nominal radius.
            float cover = std::clamp(std::min(outer - d, d - inner) + 0.5f, 0.0f, 1.0f);
            tex->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(cover * 255))});
        }
    return tex;
}

// Holes are told by their winding alone: a clockwise loop has a negative signed area, and the
// comparison adds 1 for it. A caller that reverses loops first would get a different count.
int CountHoles(const Outlines& loops) {
    int n = 0;
    for (const Outline& o : loops) n += Triangulation::SignedArea(o) < 0;
    return n;
}

TEST(SpriteOutlineTest, TracedPixelGridsGiveTheirOutlinesHolesAndArea) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        size_t outlines;
        int holes;
        float area;  // solid pixels
    };
    const Case cases[] = {
        {"L", {"##..", "##..", "####", "####"}, 1, 0, 12},
        {"square ring", {"#####", "#...#", "#...#", "#####"}, 2, 1, 14},
        {"two islands", {"##...", "##.##", "...##"}, 2, 0, 8},
        // Solid pixels meeting only at a corner belong to separate outlines.
        {"diagonal pair", {".#", "#."}, 2, 0, 2},
        // A ring closed by a corner contact only: its outline passes that
        // corner twice and is split into an outer outline and a hole.
        {"pinched ring", {".###", "#..#", "#..#", "####"}, 2, 1, 11},
        {"ring of two halves meeting at corners", {"###.", "#..#", "#..#", ".###"}, 2, 0, 10},
        {"island in a hole",
         {"#######", "#.....#", "#.###.#", "#.###.#", "#.....#", "#######"},
         3,
         1,
         28},
        {"nothing solid", {"...", "..."}, 0, 0, 0},
    };
    // Zero tolerance and zero minimum area keep the tracer from smoothing or dropping anything, so
    // counts and areas can be worked out by hand. The diagonal pair needs this, as each of its
    // outlines encloses a single pixel.
    OutlineSettings exact;
    exact.tolerance = 0;
    exact.minArea = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        Outlines loops = SpriteOutline::TracePixels(Pixels(c.rows), w, h, exact);
        EXPECT_EQ(loops.size(), c.outlines);
        EXPECT_EQ(CountHoles(loops), c.holes);
        // Holes are subtracted in the total: the square ring is 5 x 4 = 20 less an opening of 3 x
        // 2, which leaves 14, and the island case is 42 - 20 + 6 = 28.
        EXPECT_FLOAT_EQ(Triangulation::Area(loops), c.area);
        for (const Outline& o : loops) EXPECT_TRUE(Triangulation::IsSimple(o));
        // Holes off fills them; simplification keeps the shape of the blocks.
        OutlineSettings filled = exact;
        filled.holes = false;
        EXPECT_EQ(CountHoles(SpriteOutline::TracePixels(Pixels(c.rows), w, h, filled)), 0);
    }
    // Five pixels are one more than 2 x 2 needs, so a tracer could read four without leaving the
    // array. The count itself has to be compared and the input refused.
    EXPECT_TRUE(SpriteOutline::TracePixels(std::vector<Color32>(5), 2, 2).empty())
        << "a size that does not match the pixels";
}

// A pixel is solid only when its alpha lies above the threshold: a block of
// pixels exactly at the threshold traces to nothing, one a step above it to
// its own square, whatever the threshold.
TEST(SpriteOutlineTest, TheAlphaThresholdCountsOnlyPixelsAboveIt) {
    for (const uint8_t at : {51, 128, 204}) {
        const float threshold = static_cast<float>(at) / 255;
        SCOPED_TRACE(threshold);
        // 10 x 6: a 4 x 4 block at the threshold on the left, one a step above it on the right.
        constexpr int W = 10, H = 6;
        std::vector<Color32> px(W * H);
        for (int y = 1; y < 5; ++y)
            for (int x = 0; x < 4; ++x) {
                px[static_cast<size_t>(y * W + x)] = {255, 255, 255, at};
                px[static_cast<size_t>(y * W + x + 6)] = {255, 255, 255,
                                                          static_cast<uint8_t>(at + 1)};
            }
        OutlineSettings settings;
        settings.alphaThreshold = threshold;
        settings.tolerance = 0;
        const Outlines loops = SpriteOutline::TracePixels(px, W, H, settings);
        ASSERT_EQ(loops.size(), 1u) << "only the block above the threshold";
        EXPECT_NEAR(Triangulation::SignedArea(loops[0]), 16, 1e-3f);
        for (Vector2 p : loops[0]) EXPECT_GE(p.x, 6) << "a point of the block at the threshold";
    }
}

TEST(SpriteOutlineTest, ARingSpriteTracesToAnOuterOutlineAndAHoleOfTheRightArea) {
    auto sprite = Sprite::Create(Ring(128, 60, 30));  // 100 pixels per unit, pivot centred
    Outlines loops = SpriteOutline::Trace(*sprite);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(CountHoles(loops), 1);
    // An area scales with the square of the pixels per unit, so 100 divides twice: PI * 2700 /
    // 10000 is about 0.848 square units. The 1% allowance leaves room for the soft edge and for
    // simplified corners.
    const float expected = Mathf::PI * (60 * 60 - 30 * 30) / (100.0f * 100.0f);
    EXPECT_NEAR(Triangulation::Area(loops), expected, expected * 0.01f);
    // Simplified: far fewer corners than the pixel staircase, which has ~4 per pixel of height.
    for (const Outline& o : loops) EXPECT_LT(o.size(), 80u);
    // Local units around the pivot: the outer outline reaches 0.6 units out.
    float reach = 0;
    // Both loops are searched, so the test does not depend on which comes first. The hole alone
    // would reach 30 / 100 = 0.3, half of what is expected.
    for (Vector2 p : loops[0]) reach = std::max(reach, p.Magnitude());
    for (Vector2 p : loops[1]) reach = std::max(reach, p.Magnitude());
    EXPECT_NEAR(reach, 0.6f, 0.015f);

    // A mesh that covered the hole would be larger by PI * 0.3 * 0.3, about 0.28, far beyond the
    // tolerance.
    OutlineMesh mesh = SpriteOutline::Mesh(*sprite);
    EXPECT_NEAR(mesh.Area(), Triangulation::Area(loops), 1e-4f) << "the hole stays open";
    // The texture is 1.28 units wide with its pivot in the middle. The pivot therefore maps to u =
    // 0.5, and the lower-left corner, 0.64 units away on both axes, to v = 0.
    std::vector<Vector2> uv =
        SpriteOutline::TextureCoordinates(*sprite, {{0, 0}, {-0.64f, -0.64f}});
    EXPECT_NEAR(uv[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(uv[1].y, 0.0f, 1e-5f);
}

TEST(TriangulationTest, TrianglesCoverEachShapeExactlyAndMergeIntoSmallConvexPieces) {
    const Outline square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The corners are listed counter-clockwise and reversed on request. The cases pass holes in
    // both windings and expect the same 84, so nesting decides what is a hole, not the direction.
    auto box = [](float x, float y, float w, float h, bool clockwise) {
        Outline o{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        if (clockwise) std::reverse(o.begin(), o.end());
        return o;
    };
    // A base 9 x 1 with five teeth 1 wide and 3 tall.
    const Outline comb = {{0, 0}, {9, 0}, {9, 4}, {8, 4}, {8, 1}, {7, 1}, {7, 4},
                          {6, 4}, {6, 1}, {5, 1}, {5, 4}, {4, 4}, {4, 1}, {3, 1},
                          {3, 4}, {2, 4}, {2, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        const char* name;
        Outlines outlines;
        float area;
        Vector2 inHole;  // a point the mesh must not cover (or NaN)
    };
    const float none = std::nanf("");
    // Areas by hand: the comb is 9 for the base plus 5 x 3 for the teeth, the two side-by-side
    // holes take 6 + 9 from 100, and the island gives 100 - 36 + 4 = 68. The comb's point (1.5, 3)
    // lies in the gap between two teeth, not in a hole.
    const Case cases[] = {
        {"L", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3, {none, none}},
        {"comb", {comb}, 24, {1.5f, 3}},
        {"square with a hole", {square, box(3, 3, 4, 4, true)}, 84, {5, 5}},
        {"hole given counter-clockwise", {square, box(3, 3, 4, 4, false)}, 84, {5, 5}},
        {"two holes side by side",
         {square, box(1, 4, 3, 2, true), box(6, 3, 3, 3, true)},
         85,
         {7.5f, 4.5f}},
        {"hole touching the border at a corner", {square, {{0, 0}, {2, 3}, {4, 1}}}, 95, {2, 2}},
        {"island in a hole", {square, box(2, 2, 6, 6, true), box(4, 4, 2, 2, false)}, 68, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Triangulation::Area(c.outlines), c.area, 1e-3f);
        OutlineMesh mesh = Triangulation::Triangulate(c.outlines);
        // This must stop the test, because the loop below reads three indices at a time without
        // checking the end.
        ASSERT_EQ(mesh.triangles.size() % 3, 0u);
        EXPECT_NEAR(mesh.Area(), c.area, 1e-3f);
        for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
            Vector2 a = mesh.vertices[static_cast<size_t>(mesh.triangles[t])];
            Vector2 b = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])];
            Vector2 d = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])];
            EXPECT_GT(Triangulation::SignedArea({a, b, d}), 0) << "counter-clockwise, not flat";
            // Equal area alone would miss a triangle laid over a hole while as much is left bare
            // elsewhere. The centroid adds a check on where each triangle lies.
            EXPECT_TRUE(Triangulation::Contains(c.outlines, (a + b + d) / 3));
        }
        auto pieces = Triangulation::ConvexPieces(mesh);
        float piecesArea = 0;
        for (const Outline& p : pieces) {
            piecesArea += Triangulation::SignedArea(p);
            EXPECT_LE(static_cast<int>(p.size()), Triangulation::MaxConvexVertices);
            // Each three corners in a row, wrapping at the end, must turn left or run straight on.
            // With n = 4, i = 3 takes corners 3, 0 and 1. The small negative bound admits rounding
            // on straight runs.
            for (size_t i = 0, n = p.size(); i < n; ++i)
                EXPECT_GE(Triangulation::SignedArea({p[i], p[(i + 1) % n], p[(i + 2) % n]}), -1e-5f)
                    << "convex";
        }
        EXPECT_NEAR(piecesArea, c.area, 1e-3f);
        // The index count divided by 3 is the number of triangles, so merging may leave at most
        // one piece per triangle: 12 indices allow 4 pieces.
        EXPECT_LT(pieces.size(), mesh.triangles.size() / 3 + 1);
        // NaN never equals itself, so isnan is the way to recognise a case without such a point.
        if (!std::isnan(c.inHole.x)) {
            EXPECT_FALSE(Triangulation::Contains(c.outlines, c.inHole));
        }
    }
}

TEST(TriangulationTest, BadOutlinesAreLeftOutAndNamed) {
    std::vector<int> tris;
    std::string error;
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5).
    EXPECT_FALSE(Triangulation::Triangulate({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, tris, &error));
    EXPECT_EQ(error, "the outline crosses itself");
    EXPECT_FALSE(Triangulation::Triangulate({{0, 0}, {1, 0}, {2, 0}}, tris, &error));
    EXPECT_EQ(error, "fewer than three distinct points");
    // With several outlines a bad one does not spoil the rest. The first, half a unit square, is
    // still triangulated, and the message names the other by its index counted from 0.
    OutlineMesh mesh = Triangulation::Triangulate(
        {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 6}, {6, 5}, {5, 6}}}, &error);
    EXPECT_NEAR(mesh.Area(), 0.5f, 1e-6f);
    EXPECT_EQ(error, "outline 1 left out: crosses itself");
}

class SpriteColliderTest : public HarnessTest {};

TEST_F(SpriteColliderTest, TracedGlyphsTriangulateAndSplitToTheirOwnArea) {
    // Real pictures: letters with holes, pinches and thin parts, and an emoji.
    const char* texts[] = {"A", "B", "g", "Q", "8", "@", "%", "W"};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const char* t : texts) sprites.push_back(Sprite::FromText(t, 300));
    sprites.push_back(Sprite::FromEmoji("🍎", 256));
    for (const auto& sprite : sprites) {
        ASSERT_NE(sprite, nullptr);
        SCOPED_TRACE(sprite->name());
        Outlines loops = SpriteOutline::Trace(*sprite);
        ASSERT_FALSE(loops.empty());
        for (const Outline& o : loops) EXPECT_TRUE(Triangulation::IsSimple(o));
        float area = Triangulation::Area(loops);
        // The tolerance is relative, a thousandth of the area, since a thin letter and the emoji
        // differ widely in size.
        EXPECT_NEAR(Triangulation::Triangulate(loops).Area(), area, area * 1e-3f);
        GameObject& g = GameObject::Create("Piece");
        auto& poly = g.AddComponent<PolygonCollider2D>();
        poly.SetPathsFromSprite(*sprite);
        float pieces = 0;
        for (const Outline& p : poly.convexPieces()) pieces += Triangulation::SignedArea(p);
        EXPECT_NEAR(pieces, area, area * 1e-3f);
        Destroy(g);
    }
    EXPECT_EQ(log().Count(LogLevel::Error, ""), 0);
}

TEST_F(SpriteColliderTest, AColliderFromAnLShapedSpriteMissesTheNotchAndHitsTheArm) {
    // An 8 x 8 L (arms 4 pixels thick) in the right half of a 16 x 8
    // texture whose left half is solid: the sprite's rectangle alone counts.
    std::vector<std::string> rows = {
        "############....", "############....", "############....", "############....",
        "################", "################", "################", "################",
    };
    auto tex = Texture2D::FromPixels(16, 8, Pixels(rows));
    // Only columns 8 to 15 belong to the sprite: the lower four rows are solid across, the upper
    // four in their left half. At 4 pixels per unit that is an L of 2 x 2 units with arms 1 unit
    // thick.
    auto sprite = Sprite::Create(tex, {8, 0, 8, 8}, {0, 0}, 4);  // 2 x 2 units, pivot bottom-left
    GameObject& letter = GameObject::Create("Letter");
    letter.transform().SetPosition({10, 0, 0});
    auto& poly = letter.AddComponent<PolygonCollider2D>();
    EXPECT_EQ(poly.SetPathsFromSprite(*sprite), 1);
    // An L has one inward corner, so a single convex piece cannot cover it and two are enough.
    EXPECT_EQ(poly.convexPieces().size(), 2u);
    struct Case {
        Vector2 world;
        bool hit;
    };
    // Less the letter's position (10, 0), the points are (0.5, 1.5) in the upright arm, (1.5, 0.5)
    // in the foot, (1.5, 1.5) in the notch and (2.2, 0.5) just past the right edge at 2.
    for (Case c : {Case{{10.5f, 1.5f}, true}, Case{{11.5f, 0.5f}, true}, Case{{11.5f, 1.5f}, false},
                   Case{{12.2f, 0.5f}, false}}) {
        SCOPED_TRACE(ToString(c.world));
        EXPECT_EQ(Physics2D::OverlapPoint(c.world) == &poly, c.hit);
    }
}

TEST_F(SpriteColliderTest, ARingSpriteMakesAColliderWithAHole) {
    auto sprite = Sprite::Create(Ring(128, 60, 30));
    GameObject& o = GameObject::Create("O");
    auto& poly = o.AddComponent<PolygonCollider2D>();
    EXPECT_EQ(poly.SetPathsFromSprite(*sprite), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "the hole";
    EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0}), &poly) << "the ring";
    EXPECT_EQ(Physics2D::OverlapPoint({0.7f, 0}), nullptr) << "outside";
    float area = 0;
    for (const Outline& p : poly.convexPieces()) area += Triangulation::SignedArea(p);
    // In units the radii are 0.6 and 0.3, and 0.36 - 0.09 = 0.27.
    EXPECT_NEAR(area, Mathf::PI * 0.27f, 0.01f);

    auto clear = Sprite::Create(Texture2D::Create(8, 8));
    // A sprite without opaque pixels yields no paths and also clears the earlier ones: the point
    // at 0.45, a hit a few lines above, must miss afterwards.
    EXPECT_EQ(poly.SetPathsFromSprite(*clear), 0);
    EXPECT_EQ(log().Count(LogLevel::Warning, "has no opaque pixels"), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0}), nullptr);
}

}  // namespace
