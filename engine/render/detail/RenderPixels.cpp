/*
 * Trims and resizes pictures held as arrays of w * h pixels, row after row; no function checks the
 * array's length. OpaqueBounds finds a box that Crop can cut out, and both leave the colours as
 * they are. Resample turns the source into premultiplied floats, weighs those and turns each
 * result back into straight 8-bit colour. It works bilinearly when neither side shrinks and
 * averages areas when at least one does.
 */
#include "engine/render/detail/RenderPixels.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Starts from an inside-out box, so x1 still at -1 means that no pixel passed. The test is strict:
// threshold 0 takes every pixel that is not fully transparent, 255 takes none.
PixelBox OpaqueBounds(const std::vector<Color32>& px, int w, int h, int threshold) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const Color32* row = &px[static_cast<size_t>(y) * static_cast<size_t>(w)];
        for (int x = 0; x < w; ++x) {
            if (row[x].a > threshold) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: hits in columns 2 to 5 give x 2 and width 4.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<Color32> Crop(const std::vector<Color32>& px, int w, int h, PixelBox b) {
    // The origin is clamped before the size, whose limit is what remains beyond it: with w = 10, x
    // 8 and width 5 become x 8 and width 2.
    b.x = std::clamp(b.x, 0, w);
    b.y = std::clamp(b.y, 0, h);
    b.width = std::clamp(b.width, 0, w - b.x);
    b.height = std::clamp(b.height, 0, h - b.y);
    std::vector<Color32> out(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y)
        std::copy_n(
            &px[static_cast<size_t>(y + b.y) * static_cast<size_t>(w) + static_cast<size_t>(b.x)],
            b.width, &out[static_cast<size_t>(y) * static_cast<size_t>(b.width)]);
    return out;
}

namespace {
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};
// Scales colour by alpha, so a transparent pixel adds nothing to a weighted sum, whatever colour
// it stores.
Premul ToPremul(Color32 c) {
    float a = c.a / 255.0f;
    return {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}
Color32 FromPremul(Premul p) {
    auto q = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // Almost no alpha leaves no colour to recover, and this also keeps the divisions below away
    // from zero.
    if (p.a <= 1e-6f) return {0, 0, 0, 0};
    return {q(p.r / p.a), q(p.g / p.a), q(p.b / p.a), q(p.a)};
}
}  // namespace

std::vector<Color32> Resample(const std::vector<Color32>& px, int w, int h, int nw, int nh) {
    nw = std::max(1, nw);
    nh = std::max(1, nh);
    // An unchanged size skips the trip through floats, so the pixels stay exact.
    if (nw == w && nh == h) return px;
    std::vector<Premul> src(px.size());
    for (size_t i = 0; i < px.size(); ++i) src[i] = ToPremul(px[i]);
    std::vector<Color32> out(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    const float sx = static_cast<float>(w) / nw, sy = static_cast<float>(h) / nh;
    if (sx <= 1 && sy <= 1) {
        // Enlarging: bilinear everywhere. The source columns and weights of
        // each output column are found once, not once per row.
        std::vector<int> left(static_cast<size_t>(nw)), right(static_cast<size_t>(nw));
        std::vector<float> across(static_cast<size_t>(nw));
        for (int x = 0; x < nw; ++x) {
            // Lines up pixel centres. Going from 2 to 4 columns (sx = 0.5), x = 1 gives fx 0.25:
            // three quarters of column 0 and one quarter of column 1. At x = 0, fx is -0.25; floor
            // gives -1, and both neighbours clamp to column 0.
            const float fx = (x + 0.5f) * sx - 0.5f;
            const int ix = static_cast<int>(std::floor(fx));
            across[static_cast<size_t>(x)] = fx - ix;
            left[static_cast<size_t>(x)] = std::clamp(ix, 0, w - 1);
            right[static_cast<size_t>(x)] = std::clamp(ix + 1, 0, w - 1);
        }
        for (int y = 0; y < nh; ++y) {
            const float fy = (y + 0.5f) * sy - 0.5f;
            const int iy = static_cast<int>(std::floor(fy));
            const float ty = fy - iy;
            const Premul* below =
                &src[static_cast<size_t>(std::clamp(iy, 0, h - 1)) * static_cast<size_t>(w)];
            const Premul* above =
                &src[static_cast<size_t>(std::clamp(iy + 1, 0, h - 1)) * static_cast<size_t>(w)];
            Color32* row = &out[static_cast<size_t>(y) * static_cast<size_t>(nw)];
            for (int x = 0; x < nw; ++x) {
                const size_t i = static_cast<size_t>(x);
                const float tx = across[i];
                const Premul &p00 = below[left[i]], &p10 = below[right[i]], &p01 = above[left[i]],
                             &p11 = above[right[i]];
                auto mix = [&](float a, float b, float c, float d) {
                    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
                };
                row[x] =
                    FromPremul({mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
                                mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)});
            }
        }
        return out;
    }
    auto at = [&](int x, int y) -> const Premul& {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            Premul acc;
            // One side may still grow here; its footprint is then narrower than a source pixel.
            // Shrinking 3 columns to 2 (sx = 1.5), output 0 covers 0 to 1.5 and weighs columns 0
            // and 1 by 1 and 0.5.
            if (sx > 1 || sy > 1) {
                // Area average over the source footprint (with fractional edges).
                float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
                float total = 0;
                for (int yy = static_cast<int>(fy0); yy < static_cast<int>(std::ceil(fy1)); ++yy) {
                    float wy = std::min(fy1, yy + 1.0f) - std::max(fy0, static_cast<float>(yy));
                    for (int xx = static_cast<int>(fx0); xx < static_cast<int>(std::ceil(fx1));
                         ++xx) {
                        float wx = std::min(fx1, xx + 1.0f) - std::max(fx0, static_cast<float>(xx));
                        float wgt = wx * wy;
                        const Premul& p = at(xx, yy);
                        acc.r += p.r * wgt;
                        acc.g += p.g * wgt;
                        acc.b += p.b * wgt;
                        acc.a += p.a * wgt;
                        total += wgt;
                    }
                }
                // Dividing by the weights actually added, not by sx * sy, keeps the brightness
                // right when float rounding shifts an edge.
                if (total > 0) acc = {acc.r / total, acc.g / total, acc.b / total, acc.a / total};
            } else {
                float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
                int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                float tx = fx - ix, ty = fy - iy;
                const Premul &p00 = at(ix, iy), &p10 = at(ix + 1, iy), &p01 = at(ix, iy + 1),
                             &p11 = at(ix + 1, iy + 1);
                auto mix = [&](float a, float b, float c, float d) {
                    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
                };
                acc = {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
                       mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)};
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)] =
                FromPremul(acc);
        }
    }
    return out;
}

}  // namespace engine::detail
