// The region fill: what it fills around a pixel of a small picture with a
// ring of line art, and what it leaves.
#include <gtest/gtest.h>

#include <vector>

#include "colouring/RegionFill.h"

using colouring::PixelArea;
using colouring::RegionFill;
using engine::Color32;

namespace {

// Width and height of the picture. The ring's centre at (20, 20) and the pixels the tests probe
// are fixed numbers that suit 40, so another N means choosing those again.
constexpr int N = 40;
const Color32 Red{255, 0, 0, 255};

// A 40 x 40 picture, solid except its two outer columns, with a ring of
// line art (radius 10 to 12 around the centre).
struct RingPicture {
    std::vector<Color32> pixels = std::vector<Color32>(N * N);
    std::vector<uint8_t> shape = std::vector<uint8_t>(N * N, 255);
    std::vector<uint8_t> lines = std::vector<uint8_t>(N * N, 0);
    RingPicture() {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const int dx = x - 20, dy = y - 20, d2 = dx * dx + dy * dy;
                // Squared distances avoid a root. On row 20, x = 30, 31 and 32 give 100, 121 and
                // 144 and are line, while x = 33 gives 169 and is not.
                if (d2 >= 100 && d2 <= 144) lines[At(x, y)] = 255;
                if (x < 2) shape[At(x, y)] = 0;
            }
    }
    static size_t At(int x, int y) { return static_cast<size_t>(y * N + x); }
    PixelArea Fill(int x, int y) { return RegionFill::Fill(pixels, N, N, shape, lines, x, y, Red); }
};

TEST(RegionFillTest, FillsInsideTheLinesAndReachesJustUnderThem) {
    RingPicture p;
    const PixelArea area = p.Fill(20, 20);
    EXPECT_FALSE(area.empty());
    EXPECT_EQ(p.pixels[RingPicture::At(20, 20)], Red) << "the start";
    EXPECT_EQ(p.pixels[RingPicture::At(27, 20)], Red) << "inside the ring";
    // The line covers x = 30 to 32 on this row, so 31 must take the colour and 32, the line's
    // outermost pixel, must not.
    EXPECT_EQ(p.pixels[RingPicture::At(31, 20)], Red) << "two pixels under the line";
    EXPECT_EQ(p.pixels[RingPicture::At(32, 20)], Color32{}) << "not through the line";
    EXPECT_EQ(p.pixels[RingPicture::At(36, 20)], Color32{}) << "outside the ring";
    EXPECT_LE(area.x1 - area.x0, 25) << "the area is the ring's";
}

TEST(RegionFillTest, WhatItLeavesAlone) {
    struct Case {
        const char* name;
        int x, y;
        bool fills;
    };
    const Case cases[] = {
        {"a pixel on the line", 30, 20, false},
        {"off the picture's shape", 0, 5, false},
        {"outside the buffer", -1, 5, false},
        {"the outside region", 36, 36, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new picture, because Fill writes into pixels and one case's colour
        // would change what the next one finds.
        RingPicture p;
        EXPECT_EQ(!p.Fill(c.x, c.y).empty(), c.fills) << c.name;
        if (c.fills) {
            EXPECT_EQ(p.pixels[RingPicture::At(20, 20)], Color32{}) << "the ring's inside stays";
            EXPECT_EQ(p.pixels[RingPicture::At(0, 5)], Color32{}) << "off the shape stays";
            EXPECT_EQ(p.pixels[RingPicture::At(3, 3)], Red);
        }
    }
    RingPicture p;
    p.Fill(20, 20);
    // (22, 21) is in the region just filled, so no pixel would change and the returned area is
    // empty.
    EXPECT_TRUE(p.Fill(22, 21).empty()) << "a region that holds the colour already";
}

TEST(RegionFillTest, WithoutLineArtTheWholeShapeFills) {
    RingPicture p;
    // An empty vector, not a zeroed one, stands for no line art. With the ring gone the fill gets
    // from (20, 20) to (36, 36), and only the shape still limits it.
    p.lines.clear();
    p.Fill(20, 20);
    EXPECT_EQ(p.pixels[RingPicture::At(36, 36)], Red);
    EXPECT_EQ(p.pixels[RingPicture::At(0, 0)], Color32{});
}

}  // namespace
