// Fonts, the text texture cache, text and emoji sprites, and world labels.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Emoji.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestHooks.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Number of pixels with some alpha, and whether any of them is coloured (not grey).
struct Ink {
    // Counts every pixel whose alpha is above zero, however faint.
    int pixels = 0;
    bool coloured = false;
};
// Works on the texture's full pixel list, so reading it also makes the pixels of a remakeable
// picture if they were let go.
Ink InkOf(const Texture2D& t) {
    Ink ink;
    for (const Color32& p : t.GetPixels32()) {
        if (p.a == 0) continue;
        ++ink.pixels;
        // Only nearly opaque pixels are judged, and a gap of more than 40 between neighbouring
        // channels counts as colour. (255, 0, 0) passes with a gap of 255, while (200, 170, 140)
        // does not, as both of its gaps are 30.
        if (p.a > 200 && (std::abs(p.r - p.g) > 40 || std::abs(p.g - p.b) > 40))
            ink.coloured = true;
    }
    return ink;
}

// Gives each test the default font, and stops the test early when there is none.
class TextTest : public testing_harness::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        font = Font::Default();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use font without checking it.
        ASSERT_TRUE(font) << "Andika is needed (fonts-sil-andika)";
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, DefaultFontIsAndikaAndMeasuresGrowWithSize) {
    EXPECT_EQ(font->name(), "Andika-Regular");
    EXPECT_EQ(Font::Default(FontStyle::Bold)->name(), "Andika-Bold");
    const Vector2 small = font->Measure("Hello", 20);
    const Vector2 big = font->Measure("Hello", 40);
    EXPECT_GT(small.x, 0);
    // Doubling the size should about double the width. The tolerance leaves room for widths that
    // do not scale exactly.
    EXPECT_NEAR(big.x / small.x, 2.0f, 0.15f);
    EXPECT_GT(font->Measure("a\nb", 20).y, small.y * 1.5f) << "two lines";
    // The third argument is the wrap width in pixels. The limit of 61 leaves one pixel for
    // rounding.
    EXPECT_LT(font->Measure("word word word word", 20, 60).x, 61) << "wrapped at 60 pixels";
    EXPECT_EQ(font->Measure("", 20), (Vector2{0, 0}));
}

TEST_F(TextTest, MissingFontFileIsReportedAndGivesNoFont) {
    EXPECT_EQ(Font::Load(harness().dataDir() + "/none.ttf"), nullptr);
    // Exactly one error must name the file, so a failure reported twice also fails the test.
    EXPECT_EQ(log().Count(LogLevel::Error, "none.ttf"), 1);
}

TEST_F(TextTest, RenderedTextIsWhiteCoverageInAlpha) {
    auto t = font->Render("Ag", 48);
    ASSERT_TRUE(t);
    Ink ink = InkOf(*t);
    EXPECT_GT(ink.pixels, 100);
    EXPECT_FALSE(ink.coloured);
    for (const Color32& p : t->GetPixels32()) {
        // Partly covered edge pixels are passed over, and white is asked of the fully opaque ones.
        if (p.a != 255) continue;
        EXPECT_EQ(p.r, 255);
        EXPECT_EQ(p.b, 255);
    }
    // Empty text still yields a texture, so the result can be used without a null check.
    EXPECT_EQ(font->Render("", 48)->width(), 1) << "empty text draws an empty picture";
}

TEST_F(TextTest, CacheReturnsTheSameTextureForTheSameTextAndSize) {
    // The cache is shared by all tests, so it is emptied first. Otherwise "A" at 64 might already
    // be there, and the three misses and three entries expected below would not hold.
    hooks::ClearTextCache();
    // Hits and misses are compared as differences from here, so it does not matter whether
    // clearing the cache also resets the counters.
    const auto before = hooks::TextCacheStatistics();
    auto a = hooks::CachedText(*font, "A", 64, 0, TextAlignment::Center);
    auto b = hooks::CachedText(*font, "B", 64, 0, TextAlignment::Center);
    auto a2 = hooks::CachedText(*font, "A", 64, 0, TextAlignment::Center);
    auto aBig = hooks::CachedText(*font, "A", 65, 0, TextAlignment::Center);
    EXPECT_EQ(a, a2);
    EXPECT_NE(a, b);
    EXPECT_NE(a, aBig) << "size is part of the key";
    const auto after = hooks::TextCacheStatistics();
    // "A" at 64, "B" at 64 and "A" at 65 are each new. The one hit is the second request for "A"
    // at 64.
    EXPECT_EQ(after.misses - before.misses, 3u);
    EXPECT_EQ(after.hits - before.hits, 1u);
    EXPECT_EQ(after.entries, 3u);
}

TEST_F(TextTest, QuantizedSizesAreExactWhenSmallAndFewWhenLarge) {
    EXPECT_EQ(hooks::QuantizeTextSize(14.2f), 14);
    EXPECT_EQ(hooks::QuantizeTextSize(0), 1);
    // Results stay between 1 and 512, so a size of zero still gives a size that can be rendered,
    // and a huge one cannot ask for a huge texture.
    EXPECT_EQ(hooks::QuantizeTextSize(5000), 512);
    std::set<int> sizes;
    // The loop asks for 81 sizes, from 100 to 120 in steps of 0.25, which a float holds exactly.
    // They must fall on at most five results, since each new size would be another texture in the
    // cache.
    for (float px = 100; px <= 120; px += 0.25f) sizes.insert(hooks::QuantizeTextSize(px));
    EXPECT_LE(sizes.size(), 5u) << "a 20 % scale punch renders a handful of sizes";
    for (int s : sizes) {
        // The rounding may move a size by no more than about 5 pixels beyond the range asked for.
        EXPECT_GE(s, 95);
        EXPECT_LE(s, 125);
    }
}

TEST_F(TextTest, TextSpritesAreTrimmedTintedAndCached) {
    auto s = Sprite::FromText("A", 100, {1, 0, 0, 1});
    ASSERT_TRUE(s);
    auto* t = dynamic_cast<Texture2D*>(s->texture().get());
    ASSERT_TRUE(t);
    EXPECT_GT(InkOf(*t).pixels, 500);
    for (const Color32& p : t->GetPixels32()) {
        if (p.a == 0) continue;
        // The pixel's own alpha is put into the expected value, so this checks red, green and blue
        // at any coverage, smoothed edges included.
        ASSERT_EQ(p, (Color32{255, 0, 0, p.a})) << "ink carries the colour";
    }
    // The last argument turns trimming off. That gives the full line height, the same as the
    // font's own picture of the letter.
    auto full = Sprite::FromText("A", 100, {1, 0, 0, 1}, false);
    EXPECT_LT(s->rect().height, full->rect().height) << "trimmed to the letter";
    EXPECT_EQ(full->rect().height, static_cast<float>(font->Render("A", 100)->height()));
    // The first sprite is still held in s, so the same request must return that very object.
    EXPECT_EQ(Sprite::FromText("A", 100, {1, 0, 0, 1}), s);
    EXPECT_EQ(s->pivot(), (Vector2{0.5f, 0.5f}));
}

TEST_F(TextTest, EmojiSpritesAreColouredTrimmedToTheAskedSizeAndCached) {
    ASSERT_TRUE(Emoji::IsAvailable()) << "Noto Color Emoji is needed (fonts-noto-color-emoji)";
    for (const char* e :
         {"\xF0\x9F\xA6\x96", "\xF0\x9F\x8D\x8E", "\xF0\x9F\x9A\x97"}) {  // dinosaur, apple, car
        for (int size : {64, 200}) {
            auto s = Sprite::FromEmoji(e, size);
            ASSERT_TRUE(s) << e;
            auto* t = dynamic_cast<Texture2D*>(s->texture().get());
            ASSERT_TRUE(t);
            // The size asked for is the longer side after trimming. The other side follows from
            // the emoji's shape and may be shorter.
            EXPECT_EQ(std::max(t->width(), t->height()), size) << e;
            Ink ink = InkOf(*t);
            // At least a quarter of the square must hold ink: more than 1024 pixels at size 64 and
            // more than 10000 at size 200.
            EXPECT_GT(ink.pixels, size * size / 4) << e << " fills its box";
            EXPECT_TRUE(ink.coloured) << e << " is drawn in colour";
            EXPECT_EQ(Sprite::FromEmoji(e, size), s);
        }
    }
}

// On a large screen an emoji picture gets more pixels (the screen's pixel
// size, not a fixed one) and keeps its world size; on 1280 x 720 and smaller
// screens it is drawn at the size asked for.
TEST_F(TextTest, EmojiPicturesAreDrawnAtTheScreensPixelSize) {
    ASSERT_TRUE(Emoji::IsAvailable()) << "Noto Color Emoji is needed (fonts-noto-color-emoji)";
    struct Case {
        int width, height, pixels;
    };
    // The expected pixels fit 200 times the smaller of width / 1280 and height / 720, kept between
    // 1 and 3. For 2400 x 1080 the ratios are 1.875 and 1.5, which gives 300. For 1024 x 768 the
    // width gives 0.8, which is raised to 1, and 7680 x 4320 gives 6, which is held at 3.
    for (const Case c :
         {Case{1280, 720, 200}, Case{1024, 768, 200}, Case{1920, 1080, 300}, Case{2400, 1080, 300},
          Case{2560, 1440, 400}, Case{3840, 2160, 600}, Case{7680, 4320, 600}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height);
        auto s = Sprite::FromEmoji("\xF0\x9F\x8D\x8E", 200);  // apple
        ASSERT_TRUE(s);
        EXPECT_EQ(std::max(s->rect().width, s->rect().height), static_cast<float>(c.pixels));
        // The pixels per unit must grow along with the picture: 200 pixels at 100 per unit and 600
        // at 300 per unit are both 2 units.
        EXPECT_NEAR(std::max(s->size().x, s->size().y), 2.0f, 1e-4f) << "the same world size";
    }
    // The resolution is static state and outlives the loop, so it is put back before the test
    // ends.
    Screen::Reset();
}

// Playing letter after letter asks for new words and pictures each time: the
// shared sprites must go once nothing shows them, or memory grows per letter.
TEST_F(TextTest, SharedTextAndEmojiSpritesAreFreedWhenNothingHoldsThem) {
    // The returned shared pointer is a temporary that dies at the end of this statement. The weak
    // pointer is therefore expired at once, unless the sprite cache itself keeps the sprite alive.
    std::weak_ptr<Sprite> text = Sprite::FromText("Zebra", 90);
    std::weak_ptr<Sprite> emoji = Sprite::FromEmoji("\xF0\x9F\xA6\x93", 90);  // zebra
    EXPECT_TRUE(text.expired());
    EXPECT_TRUE(emoji.expired());
    auto again = Sprite::FromText("Zebra", 90);
    ASSERT_TRUE(again) << "made anew after it was freed";
    EXPECT_GT(InkOf(*dynamic_cast<Texture2D*>(again->texture().get())).pixels, 100);
}

TEST_F(TextTest, EmptyEmojiGivesNoSprite) {
    EXPECT_EQ(Sprite::FromEmoji("", 64), nullptr);
}

TEST_F(TextTest, CachedTextLetsItsPixelsGoOnceDrawnAndRemakesThemTheSame) {
    hooks::ClearTextCache();
    auto cached = hooks::CachedText(*font, "Hello", 48, 0, TextAlignment::Left);
    ASSERT_TRUE(cached);
    // A copy taken before the release, to compare with the pixels that are made again later.
    const std::vector<Color32> drawn = cached->GetPixels32();
    const auto fresh = font->Render("Hello", 48);
    ASSERT_TRUE(fresh);
    cached->ReleaseRemakeablePixels();  // as an upload to the device does
    EXPECT_TRUE(cached->pixelsReleased()) << "a cached text keeps no memory copy once uploaded";
    EXPECT_EQ(cached->width(), fresh->width());
    EXPECT_TRUE(cached->GetPixels32() == drawn) << "read again, the same pixels are remade";
    // The read just above brought the pixels back, and they stay in memory until the next release.
    EXPECT_FALSE(cached->pixelsReleased());
    EXPECT_GT(InkOf(*cached).pixels, 100) << "the remade text has its ink";
    fresh->ReleaseRemakeablePixels();
    EXPECT_FALSE(fresh->pixelsReleased()) << "a text rendered for its caller keeps its pixels";
}

// Adds a renderer and a camera to the font, so labels can be judged by the pixels of a captured
// frame.
class TextMeshTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // A renderer that is already installed is used again. A new one is handed over to the
        // engine, which owns it from then on.
        if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
        // The text cache is used while drawing: every tick is drawn here.
        Renderer::instance()->SetDrawEveryFrame(true);
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        // The labels lie at z = 0, so the camera is moved back along z to have them in front of
        // it.
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(7.2f);
        // With a black background, any bright pixel in a captured frame comes from the label.
        camera->SetBackgroundColor(Color::black());
    }
    // Pixels of the frame inside a world box that are brighter than the
    // background; sample gets the brightest.
    int LitPixels(Vector2 worldMin, Vector2 worldMax, Color* sample = nullptr) {
        // Runs a tick first, so the captured frame shows changes made to the label since the last
        // call.
        Step();
        auto frame = Renderer::instance()->CaptureFrame();
        // The box is given in world units and the frame is read in pixels, so both corners go
        // through the camera. The loops leave out the upper edge.
        const Vector3 a = camera->WorldToScreenPoint({worldMin.x, worldMin.y, 0});
        const Vector3 b = camera->WorldToScreenPoint({worldMax.x, worldMax.y, 0});
        int lit = 0;
        float best = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                Color c = frame->GetPixel(x, y);
                const float v = c.r + c.g + c.b;
                // The channels add up to 3 at most, so this is half brightness. Full yellow adds
                // up to 2 and counts, while pure red or blue adds up to 1 and would not.
                if (v > 1.5f) ++lit;
                // The comma keeps both assignments under the one condition, so the sample and its
                // brightness change together. If no pixel is brighter than black, the caller's
                // colour is left as it was.
                if (v > best && sample) *sample = c, best = v;
            }
        return lit;
    }
    // Not owned: the camera component belongs to the game object made in SetUp.
    Camera* camera = nullptr;
};

TEST_F(TextMeshTest, LabelDrawsItsTextAroundItsAnchorInItsColour) {
    auto& go = GameObject::Create("Label");
    TextMesh& label = go.AddComponent<TextMesh>("B");
    label.SetFontSize(200);  // two units per em
    label.SetColor({1, 1, 0, 1});
    Color seen;
    EXPECT_GT(LitPixels({-1, -1}, {1, 1}, &seen), 300);
    EXPECT_GT(seen.g, 0.8f);
    EXPECT_LT(seen.b, 0.3f) << "yellow ink";
    // A box beside the label must stay dark, which shows that the ink counted above was the
    // label's.
    EXPECT_EQ(LitPixels({3, -1}, {5, 1}), 0);
    label.SetAnchor(TextAnchor::MiddleLeft);
    // The text now begins at x = 3 and runs to the right, so the box that was dark before has to
    // be lit.
    label.transform().SetPosition({3, 0, 0});
    EXPECT_GT(LitPixels({3, -1}, {5, 1}), 300) << "anchored on its left edge at x = 3";
    // The box ends at 2.9, a little short of the anchor, so a smoothed edge pixel at x = 3 is not
    // counted as a spill.
    EXPECT_EQ(LitPixels({1, -1}, {2.9f, 1}), 0);
    const Bounds b = label.bounds();
    EXPECT_NEAR(b.min.x, 3, 1e-4);
    EXPECT_GT(b.max.y - b.min.y, 2.0f) << "a line is taller than the em";
}

TEST_F(TextMeshTest, ChangingBackToAShownTextReusesItsTexture) {
    auto& go = GameObject::Create("Label");
    TextMesh& label = go.AddComponent<TextMesh>("A");
    // The text goes through the cache when it is drawn, so a tick must follow each change. Without
    // it the letter would not be rendered.
    Step();
    label.SetText("B");
    Step();
    // Taken once both letters have been drawn, so the misses they caused the first time are left
    // out.
    const auto before = hooks::TextCacheStatistics();
    label.SetText("A");
    Step();
    label.SetText("B");
    Step();
    const auto after = hooks::TextCacheStatistics();
    EXPECT_EQ(after.misses, before.misses) << "both letters were rendered before";
    // Two changes need at least one lookup each. More are allowed, since a label may ask the cache
    // again while it is drawn.
    EXPECT_GE(after.hits - before.hits, 2u);
}

}  // namespace
