/*
 * Turns an emoji into a white silhouette and a picture of dark outlines, both the size of the
 * emoji's texture. Pixels pass through a chain of arrays indexed y * w + x: a coarse colour area,
 * a smoothed area, an edge flag, then the two pictures. Each stage reads the finished array of the
 * stage before, so the order of scanning within a stage does not leak into its result.
 */
#include "content/colouring/ObjectArt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content::colouring {

namespace {
// Colour areas: each channel in four steps, over white.
int AreaOf(engine::Color32 c) {
    auto over = [&](int v) { return (v * c.a + 255 * (255 - c.a)) / 255; };
    // Packs the three steps as base-4 digits, giving 0 to 63: opaque (200, 100, 30) has steps 3, 1
    // and 0, so 48 + 4 + 0 = 52. Negative numbers stay free to mean "outside".
    return over(c.r) / 64 * 16 + over(c.g) / 64 * 4 + over(c.b) / 64;
}
}  // namespace

LineArt ObjectArt(const std::string& name, const std::string& emoji, int size) {
    LineArt art{name, nullptr, nullptr};
    std::shared_ptr<engine::Sprite> picture = engine::Sprite::FromEmoji(emoji, size);
    const engine::Texture2D* tex =
        picture && picture->texture() ? picture->texture()->asTexture2D() : nullptr;
    if (!tex) return art;
    const int w = tex->width(), h = tex->height();
    const std::vector<engine::Color32>& px = tex->GetPixels32();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // -1 marks the outside, pixels less than half opaque. The fill below uses the same limit of
    // 128, so areas and silhouette cover the same pixels.
    std::vector<int> area(n, -1);
    for (size_t i = 0; i < n; ++i)
        if (px[i].a >= 128) area[i] = AreaOf(px[i]);
    // Areas smaller than a 3 x 3 block are noise of the shading: each pixel
    // takes the most common area of its neighbourhood.
    std::vector<int> smooth = area;
    // The outermost rows and columns keep their copied value, since their 3 x 3 block would reach
    // outside the array.
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            if (area[i] < 0) continue;
            int best = area[i], bestCount = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int a = area[static_cast<size_t>((y + dy) * w + x + dx)];
                    int count = 0;
                    for (int ey = -1; ey <= 1; ++ey)
                        for (int ex = -1; ex <= 1; ++ex)
                            count += area[static_cast<size_t>((y + ey) * w + x + ex)] == a;
                    // Outside pixels get no vote, so the silhouette keeps its shape. A lone pixel
                    // of area 5 among eight of area 9 becomes 9; on a tie the area met first in
                    // the scan wins.
                    if (a >= 0 && count > bestCount) best = a, bestCount = count;
                }
            smooth[i] = best;
        }
    // Edges: where the area changes between neighbours (the outside counts as an area).
    std::vector<uint8_t> edge(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            const int a = smooth[i];
            // Looking right and up is enough: the other two sides are tested from the neighbour's
            // own turn.
            const bool right = x + 1 < w && smooth[i + 1] != a;
            const bool up = y + 1 < h && smooth[i + static_cast<size_t>(w)] != a;
            if (right || up) edge[i] = 1;
        }
    // Lines of about 1/80 of the picture each side of an edge.
    const int r = std::max(1, size / 80);
    std::vector<engine::Color32> fill(n), lines(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            bool onLine = false;
            // Searches a disc of radius r for an edge and stops at the first hit. Size 512 gives r
            // = 6, a line about 13 pixels wide; size 96 gives r = 1.
            for (int dy = -r; dy <= r && !onLine; ++dy)
                for (int dx = -r; dx <= r && !onLine; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h && dx * dx + dy * dy <= r * r)
                        onLine = edge[static_cast<size_t>(yy * w + xx)] != 0;
                }
            fill[i] = {255, 255, 255, static_cast<uint8_t>(px[i].a >= 128 ? 255 : 0)};
            // Lines are not cut to the silhouette, so the outer outline also covers up to r pixels
            // beyond it.
            lines[i] = {40, 30, 50, static_cast<uint8_t>(onLine ? 255 : 0)};
        }
    auto fillTex = engine::Texture2D::FromPixels(w, h, fill);
    auto lineTex = engine::Texture2D::FromPixels(w, h, lines);
    art.fill = engine::Sprite::Create(fillTex);
    art.lines = engine::Sprite::Create(lineTex);
    return art;
}

}  // namespace content::colouring
