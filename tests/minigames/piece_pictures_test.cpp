// Cutting a picture into two jigsaw pieces by its pixels: the pieces put
// back at their offsets give the picture again, every drawn pixel in
// exactly one of them, and the knob lands on the side the cut says.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"
#include "minigames/shared/look/PiecePictures.h"

using namespace engine;
using content::pieces::Cut;

namespace {

constexpr float Ppu = 50;

// A picture 60 x 50 pixels: a transparent margin around a solid block whose
// alpha varies from pixel to pixel, so a misplaced pixel shows.
std::shared_ptr<Texture2D> Block(bool varyingAlpha = true) {
    auto t = Texture2D::Create(60, 50);
    for (int y = 6; y < 44; ++y)
        for (int x = 8; x < 52; ++x) {
            const int a = varyingAlpha ? 60 + (x * 7 + y * 3) % 190 : 255;
            t->SetPixel32(x, y, {200, 80, 40, static_cast<uint8_t>(a)});
        }
    return t;
}

// The alpha a piece puts at a pixel of the whole picture (0 outside it).
uint8_t AlphaAt(const content::pieces::Piece& piece, const Texture2D& whole, int x, int y) {
    auto tex = std::dynamic_pointer_cast<Texture2D>(piece.sprite->texture());
    const float cx = whole.width() * 0.5f + piece.offset.x * Ppu;
    const float cy = whole.height() * 0.5f + piece.offset.y * Ppu;
    const int px = x - static_cast<int>(cx - tex->width() * 0.5f);
    const int py = y - static_cast<int>(cy - tex->height() * 0.5f);
    return tex->GetPixel32(px, py).a;
}

class PiecePicturesTest : public testing_harness::HarnessTest {};

TEST_F(PiecePicturesTest, PiecesPutBackAtTheirOffsetsMakeThePictureWithEveryPixelOnce) {
    const Cut cuts[] = {
        {true, 0.5f, 0.5f, true},    // horizontal, the upper piece's knob pokes down
        {true, 0.3f, 0.2f, false},   // horizontal, low, the lower piece's knob pokes up
        {false, 0.5f, 0.5f, true},   // vertical, the left piece's knob pokes right
        {false, 0.7f, 0.8f, false},  // vertical, the right piece's knob pokes left
    };
    auto whole = Block();
    int drawn = 0;
    for (int y = 0; y < whole->height(); ++y)
        for (int x = 0; x < whole->width(); ++x) drawn += whole->GetPixel32(x, y).a > 16;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(testing::Message() << "horizontal " << cut.horizontal << " at " << cut.at);
        const auto pieces = content::pieces::CutInTwo(*whole, cut, Ppu);
        ASSERT_TRUE(pieces[0].sprite && pieces[1].sprite);
        EXPECT_EQ(pieces[0].pixels + pieces[1].pixels, drawn);
        EXPECT_GT(pieces[0].pixels, 0);
        EXPECT_GT(pieces[1].pixels, 0);
        int misplaced = 0;
        for (int y = 0; y < whole->height(); ++y)
            for (int x = 0; x < whole->width(); ++x) {
                const uint8_t a = whole->GetPixel32(x, y).a;
                const uint8_t a0 = AlphaAt(pieces[0], *whole, x, y);
                const uint8_t a1 = AlphaAt(pieces[1], *whole, x, y);
                // One piece carries the pixel as it was, the other nothing.
                if (!((a0 == a && a1 == 0) || (a1 == a && a0 == 0))) ++misplaced;
            }
        EXPECT_EQ(misplaced, 0);
        // First piece above (horizontal) or left (vertical) of the second.
        if (cut.horizontal)
            EXPECT_GT(pieces[0].offset.y, pieces[1].offset.y);
        else
            EXPECT_LT(pieces[0].offset.x, pieces[1].offset.x);
    }
}

TEST_F(PiecePicturesTest, TheKnobBelongsToThePieceTheCutGivesItTo) {
    const Rect box{0, 0, 100, 100};
    // Just across the line from the first piece, under the knob.
    const Cut down{true, 0.5f, 0.5f, true};
    EXPECT_EQ(content::pieces::SideOf(down, box, 50, 45), 0);  // knob of the upper piece
    EXPECT_EQ(content::pieces::SideOf(down, box, 10, 45), 1);  // beside the knob
    const Cut up{true, 0.5f, 0.5f, false};
    EXPECT_EQ(content::pieces::SideOf(up, box, 50, 55), 1);  // knob of the lower piece
    EXPECT_EQ(content::pieces::SideOf(up, box, 10, 55), 0);
    const Cut right{false, 0.5f, 0.5f, true};
    EXPECT_EQ(content::pieces::SideOf(right, box, 55, 50), 0);  // knob of the left piece
    EXPECT_EQ(content::pieces::SideOf(right, box, 55, 10), 1);
}

TEST_F(PiecePicturesTest, TheDottedOutlineDashesTheEdgeAndFaintlyFillsTheInside) {
    auto whole = Block(false);
    auto outline = content::pieces::DottedOutline(*whole, Color::FromBytes(0, 0, 128), Ppu);
    auto tex = std::dynamic_pointer_cast<Texture2D>(outline->texture());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), whole->width());
    EXPECT_EQ(tex->GetPixel32(2, 2).a, 0);     // outside the picture
    EXPECT_EQ(tex->GetPixel32(30, 25).a, 40);  // inside: the faint fill
    int dashes = 0, gaps = 0;
    for (int x = 8; x < 52; ++x) {
        const uint8_t a = tex->GetPixel32(x, 7).a;  // along the bottom edge
        dashes += a == 255;
        gaps += a == 0;
    }
    EXPECT_GT(dashes, 10);
    EXPECT_GT(gaps, 10);
}

}  // namespace
