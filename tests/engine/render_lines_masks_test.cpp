// Lines (width, caps, corners, loops, local and world space, colours along
// the length) and sprite masks (inside, outside, untouched pixels around
// them), drawn headless and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Expected colours for the pixel checks. Each pair differs by at least 0.5 in some channel, so
// with the small tolerances used here a pixel that matches one of them cannot also match another.
const Color Red{1, 0, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color Grey{0.5f, 0.5f, 0.5f, 1};

// Compares all four channels, alpha included. The default 0.02 is about five steps of an 8-bit
// channel, enough to absorb rounding: 0.5 has no exact 8-bit value and reads back as 127/255 or
// 128/255.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

// A camera of half-height 7.2 over a grey background: 50 pixels per world unit.
class LineMaskTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The renderer is added only when none exists yet, so one left by an earlier test is
        // reused rather than doubled. If the check below fails, gtest skips the test body, which
        // would otherwise call into a renderer that cannot draw.
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        // Everything is drawn around z = 0, so the drawing plane lies 10 units in front of the
        // camera. The pixel loop in the mask tests passes that same 10 as its depth; change both
        // together.
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        camera->SetBackgroundColor(Grey);
    }

    // Each call makes a new object at the origin with no rotation, so the points, local by
    // default, equal world positions until a test moves the transform. The returned reference is
    // valid only as long as that object lives.
    LineRenderer& AddLine(std::vector<Vector3> points, float width, Color colour) {
        auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
        line.SetPositions(std::move(points));
        line.SetWidth(width);
        line.SetColor(colour);
        return line;
    }

    // A fresh frame read back.
    std::shared_ptr<Texture2D> Frame() {
        // The order matters: the scene advances, is drawn, then is read back, so setters called
        // before Frame() show in the picture. The result may be null, hence the ASSERT_TRUE before
        // each dereference. One test holds two frames at once, so a capture must not overwrite an
        // earlier one.
        Step();
        Renderer::instance()->RenderFrame();
        return Renderer::instance()->CaptureFrame();
    }
    // Samples the single pixel that contains a world point on the z = 0 plane, since the cast
    // drops the fraction. Choose points well away from edges: at 50 pixels per unit, a margin of
    // 0.1 is 5 pixels.
    Color At(const Texture2D& frame, Vector2 world) {
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return frame.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    // Not owned: the component belongs to the camera object made in SetUp, and the pointer is null
    // until then.
    Camera* camera = nullptr;
};

// ------------------------------------------------------------------ lines

TEST_F(LineMaskTest, LineCoversItsWidthAndItsCapsOnly) {
    struct Case {
        LineCap cap;
        Vector2 point;
        bool covered;
    };
    // A line from (-4, 0) to (4, 0), 1 unit wide.
    const Case cases[] = {
        {LineCap::Flat, {0, 0}, true},         {LineCap::Flat, {0, 0.4f}, true},
        {LineCap::Flat, {0, 0.6f}, false},     {LineCap::Flat, {-3.9f, -0.4f}, true},
        {LineCap::Flat, {4.3f, 0}, false},     {LineCap::Flat, {-4.3f, 0}, false},
        {LineCap::Round, {4.3f, 0}, true},     {LineCap::Round, {-4.3f, 0}, true},
        {LineCap::Round, {4.4f, 0.4f}, false},
    };
    // The half-width is 0.5, so y = 0.4 is inside and y = 0.6 outside. A round cap adds a half
    // disc of radius 0.5 around each end: (4.3, 0) is 0.3 from the end and covered, while (4.4,
    // 0.4) is about 0.57 away and stays grey, though a square cap would have covered it. One line
    // serves all cases; only its cap changes.
    LineRenderer& line = AddLine({{-4, 0, 0}, {4, 0, 0}}, 1, Red);
    for (const Case& c : cases) {
        line.SetCapStyle(c.cap);
        auto frame = Frame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(Near(At(*frame, c.point), c.covered ? Red : Grey))
            << "cap " << static_cast<int>(c.cap) << " at " << c.point.x << ", " << c.point.y;
    }
}

TEST_F(LineMaskTest, CornersAreFilledByTheirJoinStyle) {
    struct Case {
        LineJoin join;
        bool outerCorner;  // the point where the outer edges meet (mitre tip)
        bool nearCorner;   // just inside the round arc
    };
    // Right then up: the outer corner of a 1-unit-wide band is at (2.5, -0.5).
    const Case cases[] = {
        {LineJoin::Miter, true, true},
        {LineJoin::Round, false, true},
        {LineJoin::Bevel, false, false},
    };
    LineRenderer& line = AddLine({{-3, 0, 0}, {2, 0, 0}, {2, 4, 0}}, 1, Red);
    // Both probes lie on the outer diagonal from the corner point (2, 0). The tip is about 0.64
    // away, beyond the round join's radius of 0.5, so only a mitre reaches it. The arc point is
    // 0.45 away: inside the round join, but past the bevel's straight edge, which crosses the
    // diagonal at about 0.35.
    const Vector2 tip{2.45f, -0.45f};
    const Vector2 arc{2 + 0.45f * 0.7071f, -0.45f * 0.7071f};
    for (const Case& c : cases) {
        line.SetJoinStyle(c.join);
        auto frame = Frame();
        ASSERT_TRUE(frame);
        const int j = static_cast<int>(c.join);
        EXPECT_TRUE(Near(At(*frame, tip), c.outerCorner ? Red : Grey)) << "join " << j;
        EXPECT_TRUE(Near(At(*frame, arc), c.nearCorner ? Red : Grey)) << "join " << j;
        // This point lies in the bands of both segments, so it must be painted whatever the join.
        EXPECT_TRUE(Near(At(*frame, {1.8f, 0.3f}), Red)) << "inner side, join " << j;
    }
}

TEST_F(LineMaskTest, SharpMitreFallsBackToABevel) {
    // A hairpin: its mitre tip would lie far beyond the corner.
    LineRenderer& line = AddLine({{-4, 0.3f, 0}, {4, 0, 0}, {-4, -0.3f, 0}}, 0.6f, Red);
    // The two sides meet at about 4.3 degrees, so a full mitre would reach 0.3 / sin(2.15°),
    // roughly 8 units past the corner to x = 12, and would cover the probe at x = 5.5. The second
    // probe shows that the band itself is still drawn.
    line.SetJoinStyle(LineJoin::Miter);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {5.5f, 0}), Grey)) << "no spike past the corner";
    EXPECT_TRUE(Near(At(*frame, {0, 0.3f}), Red));
}

TEST_F(LineMaskTest, WidthAndColourRunFromStartToEnd) {
    LineRenderer& line = AddLine({{-4, 0, 0}, {4, 0, 0}}, 1, Red);
    // Replaces the even width of 1 from AddLine. Width and colour both run linearly over the 8
    // units: at x = -3.8, t is 0.025 and the half-width about 0.98, so y = 0.8 is covered; at x =
    // 3.8 the half-width is only about 0.12, so the same height is background.
    line.SetWidth(2, 0.2f);
    line.SetColors(Red, Blue);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {-3.8f, 0.8f}), Color::Lerp(Red, Blue, 0.025f), 0.05f))
        << "wide at the start";
    EXPECT_TRUE(Near(At(*frame, {3.8f, 0.8f}), Grey)) << "narrow at the end";
    EXPECT_TRUE(Near(At(*frame, {0, 0}), Color(0.5f, 0, 0.5f, 1), 0.03f)) << "half way in colour";
    EXPECT_TRUE(Near(At(*frame, {3.9f, 0}), Blue, 0.05f));
}

TEST_F(LineMaskTest, LocalPointsFollowTheTransformAndWorldPointsDoNot) {
    LineRenderer& line = AddLine({{0, 0, 0}, {2, 0, 0}}, 0.4f, Red);
    line.transform().SetPosition({1, 3, 0});
    // Rotation applies before the offset: local (2, 0) turns to (0, 2) and lands on (1, 5). The
    // probe at (2, 3) would be red if the position were applied without the rotation.
    line.transform().SetLocalEulerAngles({0, 0, 90});  // the line now runs up from (1, 3) to (1, 5)
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {1, 4}), Red));
    EXPECT_TRUE(Near(At(*frame, {2, 3}), Grey));

    // The transform keeps its position and rotation, so the same points now read as world
    // positions must bring the line back to y = 0.
    line.SetUseWorldSpace(true);
    frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {1, 4}), Grey));
    EXPECT_TRUE(Near(At(*frame, {1, 0}), Red)) << "world points ignore the transform";
    // The bounds are the points grown by half the width, 0.2, along the line as well as across it:
    // x runs from -0.2 to 2.2.
    const Bounds b = line.bounds();
    EXPECT_NEAR(b.min.x, -0.2f, 1e-4);
    EXPECT_NEAR(b.max.x, 2.2f, 1e-4);
    EXPECT_NEAR(b.max.y, 0.2f, 1e-4);
}

TEST_F(LineMaskTest, LoopClosesTheShapeAndCountsTheClosingSide) {
    LineRenderer& line = AddLine({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, 0.4f, Red);
    // Three sides of 4 while open; the closing side makes it 16. Both lengths are checked before
    // the next frame is drawn, so length() must not depend on rendering.
    EXPECT_FLOAT_EQ(line.length(), 12);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {-2, 0}), Grey)) << "open: no left side";
    line.SetLoop(true);
    EXPECT_FLOAT_EQ(line.length(), 16);
    frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {-2, 0}), Red)) << "loop: the closing side";
    EXPECT_TRUE(Near(At(*frame, {0, 0}), Grey)) << "the inside stays empty";
}

TEST_F(LineMaskTest, DegenerateLinesDrawNothingAndBakeNoBrokenTriangles) {
    struct Case {
        std::vector<Vector3> points;
        float width;
        bool drawn;
    };
    // Too few distinct points or zero width must give no triangles. Repeated points inside a
    // usable line must not spoil it, although a zero-length segment has no direction to build the
    // band from.
    const Case cases[] = {
        {{}, 1, false},
        {{{1, 1, 0}}, 1, false},
        {{{1, 1, 0}, {1, 1, 0}}, 1, false},
        {{{0, 0, 0}, {3, 0, 0}}, 0, false},
        {{{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}}, 1, true},  // repeats are skipped
    };
    for (const Case& c : cases) {
        LineRenderer& line = AddLine(c.points, c.width, Red);
        // Round caps make the check stricter, since a lone point or a zero-length line could
        // otherwise leave a dot.
        line.SetCapStyle(LineCap::Round);
        Mesh mesh;
        line.BakeMesh(mesh);
        EXPECT_EQ(!mesh.triangles().empty(), c.drawn) << c.points.size() << " points";
        EXPECT_TRUE(mesh.IsValid());
        // A NaN or infinity in either coordinate carries into the sum, so one test covers x and y;
        // z is not checked.
        for (const Vector3& v : mesh.vertices()) EXPECT_TRUE(std::isfinite(v.x + v.y));
        // Each case gets its own object, so the line must not be used past this point.
        Destroy(line.gameObject());
        Step();
    }
}

// ------------------------------------------------------------------ masks

class MaskTest : public LineMaskTest {
protected:
    // A solid 4 x 4 unit square with a round mask of diameter 4 at (-4, 0)
    // and a square mask at (4, 0); the masked sprite covers both.
    void SetUp() override {
        // The base set-up comes first because it provides the renderer and camera that the tests
        // rely on.
        LineMaskTest::SetUp();
        auto& round = GameObject::Create("RoundMask");
        round.transform().SetPosition({-4, 0, 0});
        round.AddComponent<SpriteMask>(Sprite::Circle(400));
        auto& square = GameObject::Create("SquareMask");
        square.transform().SetPosition({4, 0, 0});
        // At 100 pixels per unit, 200 pixels give a 2-unit square, covering x from 3 to 5 and y
        // from -1 to 1.
        square.AddComponent<SpriteMask>(
            Sprite::Create(Texture2D::Create(200, 200, Color::white())));
        auto& paint = GameObject::Create("Paint");
        // The 1-unit sprite stretches to x from -6 to 6 and y from -1.5 to 1.5, so it spans both
        // masks across and leaves bare paint between them.
        paint.transform().SetLocalScale({12, 3, 1});
        masked = &paint.AddComponent<SpriteRenderer>(
            Sprite::Create(Texture2D::Create(100, 100, Color::white())));
        masked->SetColor(Red);
    }
    // Not owned; it points at the component on the Paint object, which tests recolour, disable or
    // switch between mask modes.
    SpriteRenderer* masked = nullptr;
};

TEST_F(MaskTest, InteractionDecidesWherePaintShows) {
    struct Case {
        SpriteMaskInteraction interaction;
        Vector2 point;
        Color expected;
    };
    // The point (-5.8, 1.3) is about 2.2 from the disc's centre, outside its radius of 2 but
    // within its 4 x 4 sprite rectangle. It tells masking by the round shape from masking by the
    // whole rectangle.
    const Case cases[] = {
        {SpriteMaskInteraction::None, {0, 0}, Red},
        {SpriteMaskInteraction::None, {-4, 0}, Red},
        {SpriteMaskInteraction::VisibleInsideMask, {-4, 0}, Red},
        {SpriteMaskInteraction::VisibleInsideMask, {4.9f, 0.9f}, Red},
        {SpriteMaskInteraction::VisibleInsideMask, {0, 0}, Grey},
        {SpriteMaskInteraction::VisibleInsideMask, {-5.8f, 1.3f}, Grey},  // corner outside the disc
        {SpriteMaskInteraction::VisibleInsideMask, {-4, 2.5f}, Grey},     // mask, but no paint
        {SpriteMaskInteraction::VisibleOutsideMask, {0, 0}, Red},
        {SpriteMaskInteraction::VisibleOutsideMask, {-5.8f, 1.3f}, Red},
        {SpriteMaskInteraction::VisibleOutsideMask, {-4, 0}, Grey},
        {SpriteMaskInteraction::VisibleOutsideMask, {4, 0}, Grey},
    };
    for (const Case& c : cases) {
        masked->SetMaskInteraction(c.interaction);
        auto frame = Frame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(Near(At(*frame, c.point), c.expected))
            << "interaction " << static_cast<int>(c.interaction) << " at " << c.point.x << ", "
            << c.point.y;
    }
}

TEST_F(MaskTest, PixelsOutsideTheMaskStayExactlyAsTheyWere) {
    // A striped picture under the paint: every pixel away from the masks must
    // read back byte for byte as it did without the masked paint.
    auto stripes = Texture2D::Create(64, 8);
    // Neighbouring texels differ in red along x and in blue along y, so a shift or smear by a
    // texel in either direction would show in the comparison.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 8; ++y)
            stripes->SetPixel(x, y, Color(x % 2 ? 0.9f : 0.1f, 0.3f, y % 2 ? 0.7f : 0.2f, 1));
    stripes->SetFilterMode(FilterMode::Point);
    // At 4 pixels per unit the 64 x 8 texture covers 16 x 2 units around the origin, reaching past
    // both masks to the sides.
    auto& under = GameObject::Create("Under").AddComponent<SpriteRenderer>(
        Sprite::Create(stripes, Rect{0, 0, 64, 8}, {0.5f, 0.5f}, 4));
    under.SetSortingOrder(-1);
    // The two frames differ only in the masked paint; the stripes and both masks are present in
    // each, so any changed pixel is due to the paint.
    masked->SetEnabled(false);
    auto before = Frame();
    masked->SetEnabled(true);
    masked->SetColor(Color(1, 0, 0, 0.5f));
    masked->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto after = Frame();
    ASSERT_TRUE(before && after);
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < after->height(); ++y)
        for (int x = 0; x < after->width(); ++x) {
            // Adding 0.5 takes the centre of the pixel, and the depth of 10 puts the point on the
            // z = 0 plane.
            const Vector3 w = camera->ScreenToWorldPoint({x + 0.5f, y + 0.5f, 10});
            // The inner limits sit slightly inside the true edges (1.45 for 1.5, 1.9 for 2, 0.95
            // for 1) and the nearMask limits slightly outside. Pixels in the thin band between
            // them are not judged, since an edge pixel may fall either way.
            const bool painted = std::fabs(w.y) < 1.45f;
            const bool inRound = painted && Vector2::Distance(w.XY(), {-4, 0}) < 1.9f;
            const bool inSquare = std::fabs(w.x - 4) < 0.95f && std::fabs(w.y) < 0.95f;
            const bool nearMask = Vector2::Distance(w.XY(), {-4, 0}) < 2.1f ||
                                  (std::fabs(w.x - 4) < 1.05f && std::fabs(w.y) < 1.05f);
            const bool same = before->GetPixel32(x, y) == after->GetPixel32(x, y);
            if (!nearMask && !same) ++changedOutside;
            // Counts inside pixels that kept their old value, so zero means the paint reached them
            // all. Half-transparent red does change each one: it halves green, from 0.3 on the
            // stripes or 0.5 on the background.
            if ((inRound || inSquare) && same) ++changedInside;
        }
    EXPECT_EQ(changedOutside, 0) << "pixels away from the masks changed";
    EXPECT_EQ(changedInside, 0) << "pixels inside the masks kept their old colour";
    // Half-transparent paint over the stripes blends as it would unmasked.
    const Color base = At(*before, {-4, 0});
    EXPECT_TRUE(Near(At(*after, {-4, 0}), Color::Lerp(base, Red, 0.5f), 0.03f));
}

TEST_F(MaskTest, MasksOnlyCutRenderersThatAskAndFollowTheirState) {
    masked->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto& plain = GameObject::Create("Plain").AddComponent<SpriteRenderer>(
        Sprite::Create(Texture2D::Create(100, 100, Color::white())));
    plain.SetColor(Blue);
    // Its square spans y from -3 to -2, clear of both masks and of the paint, so cutting it by
    // mistake would leave grey here.
    plain.transform().SetPosition({0, -2.5f, 0});
    plain.SetSortingOrder(5);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {0, -2.5f}), Blue)) << "an unmasked renderer is not cut";

    GameObject* round = GameObject::Find("RoundMask");
    ASSERT_TRUE(round);
    // The square mask stays enabled, so the paint at (4, 0) must survive while the round area
    // loses its cover.
    round->GetComponent<SpriteMask>()->SetEnabled(false);
    frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {-4, 0}), Grey)) << "a disabled mask covers nothing";
    EXPECT_TRUE(Near(At(*frame, {4, 0}), Red));

    round->GetComponent<SpriteMask>()->SetEnabled(true);
    // The disc now covers x from -2 to 2, so the paint shows at the centre and is gone from the
    // disc's old place.
    round->transform().SetPosition({0, 0, 0});
    frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {0, 0}), Red)) << "the mask moves with its transform";
    EXPECT_TRUE(Near(At(*frame, {-4, 0}), Grey));

    // A line is masked like a sprite.
    LineRenderer& line = AddLine({{-12, -1, 0}, {12, -1, 0}}, 0.5f, Blue);
    // The probe (0, -1) is inside the moved disc and also on the red paint, so Blue requires the
    // line to be drawn over it. At (-8, -1) the line runs outside both masks and past the paint's
    // end, leaving only background.
    line.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, {0, -1}), Blue));
    EXPECT_TRUE(Near(At(*frame, {-8, -1}), Grey));
}

}  // namespace
