/*
 * Works in three passes over a byte map as large as the picture: a scanline flood marks the
 * region, two rings are grown around it, and then the marked pixels are painted. The pixels are
 * written only in the last pass, and the flood itself looks only at shape, lines and marks. The
 * mark and seed buffers are static to keep their memory between calls, so two fills must not run
 * at once.
 */
#include "colouring/RegionFill.h"

#include <algorithm>

namespace colouring {

namespace {
constexpr uint8_t Region = 1;  // marks: in the region, then the rings under the lines
constexpr int Rings = 2;
}  // namespace

PixelArea RegionFill::Fill(std::vector<engine::Color32>& pixels, int w, int h,
                           const std::vector<uint8_t>& shape, const std::vector<uint8_t>& lines,
                           int x, int y, engine::Color32 colour) {
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (x < 0 || y < 0 || x >= w || y >= h || pixels.size() != n || shape.size() != n) return {};
    const bool hasLines = lines.size() == n;
    auto open = [&](size_t i) { return shape[i] >= 128 && (!hasLines || lines[i] < 128); };
    // The shape caps the alpha: an opaque colour on a shape value of 140 is stored with alpha 140.
    // The early return below must compare with this value, not with the plain colour.
    auto painted = [&](size_t i) {
        return engine::Color32{colour.r, colour.g, colour.b, std::min(colour.a, shape[i])};
    };
    const size_t start = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    if (!open(start) || pixels[start] == painted(start)) return {};

    static std::vector<uint8_t> mark;
    mark.assign(n, 0);
    PixelArea area{x, y, x + 1, y + 1};
    // Scanline fill: a stack of seeds; each seed grows into its row's span,
    // and the rows above and below are searched for new seeds along it.
    static std::vector<std::pair<int, int>> seeds;
    seeds.clear();
    seeds.emplace_back(x, y);
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        const size_t row = static_cast<size_t>(sy) * static_cast<size_t>(w);
        // Another seed's span may have covered this pixel since it was pushed, so it is tested
        // again.
        if (mark[row + static_cast<size_t>(sx)] || !open(row + static_cast<size_t>(sx))) continue;
        int l = sx, r = sx;
        while (l > 0 && !mark[row + static_cast<size_t>(l - 1)] &&
               open(row + static_cast<size_t>(l - 1)))
            --l;
        while (r + 1 < w && !mark[row + static_cast<size_t>(r + 1)] &&
               open(row + static_cast<size_t>(r + 1)))
            ++r;
        std::fill(mark.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(l)),
                  mark.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(r) + 1),
                  Region);
        area.Add({l, sy, r + 1, sy + 1});
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            const size_t nrow = static_cast<size_t>(ny) * static_cast<size_t>(w);
            // Only the first pixel of each open run becomes a seed: with 2 to 4 and 7 open beside
            // a span 0 to 8, seeds go to 2 and 7. The rest of a run, even beyond the span, is
            // found when its seed grows.
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                const size_t k = nrow + static_cast<size_t>(i);
                const bool seed = !mark[k] && open(k);
                if (seed && !inRun) seeds.emplace_back(i, ny);
                inRun = seed;
            }
        }
    }
    // Rings under the lines around the region: pixels of the picture next to
    // the previous ring.
    for (int ring = 1; ring <= Rings; ++ring) {
        const PixelArea grown =
            PixelArea{area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1}.ClippedTo(w, h);
        // Each ring has its own mark, so pixels marked in this sweep cannot spread further in the
        // same sweep. Ring 1 looks for 1 and writes 2, ring 2 looks for 2 and writes 3.
        const auto prev = static_cast<uint8_t>(ring), next = static_cast<uint8_t>(ring + 1);
        for (int j = grown.y0; j < grown.y1; ++j)
            for (int i = grown.x0; i < grown.x1; ++i) {
                const size_t k =
                    static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i);
                // Rings ignore the lines, which is how paint gets under them, but stay where the
                // shape is not zero.
                if (mark[k] || shape[k] == 0) continue;
                const bool touches = (i > 0 && mark[k - 1] == prev) ||
                                     (i + 1 < w && mark[k + 1] == prev) ||
                                     (j > 0 && mark[k - static_cast<size_t>(w)] == prev) ||
                                     (j + 1 < h && mark[k + static_cast<size_t>(w)] == prev);
                if (touches) mark[k] = next;
            }
        area = grown;
    }
    for (int j = area.y0; j < area.y1; ++j)
        for (int i = area.x0; i < area.x1; ++i) {
            const size_t k =
                static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i);
            if (mark[k]) pixels[k] = painted(k);
        }
    return area;
}

}  // namespace colouring
