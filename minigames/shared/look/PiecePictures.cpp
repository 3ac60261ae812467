/*
 * Turns a picture's pixels into jigsaw sprites by classifying each pixel and writing new textures;
 * the source picture is left unchanged. CutInTwo measures the drawn box, asks SideOf for the piece
 * of each pixel, then crops and shades both pieces from that one map, so no pixel lands in both.
 * DottedOutline works on the same source picture and keeps its full size, and a piece's offset is
 * measured from the picture's centre, so pieces and outline line up when they use the same
 * pixelsPerUnit.
 */
#include "minigames/shared/look/PiecePictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content::pieces {
namespace {

using engine::Color32;

// Used for the box, the crops, the seam test and the pixel count alike, so that they agree on what
// belongs to a piece.
constexpr uint8_t Drawn = 16;  // alpha above which a pixel counts as drawn

Color32 Darker(Color32 c, float factor) {
    auto f = [factor](uint8_t v) { return static_cast<uint8_t>(std::lround(v * factor)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// The box of pixels for which keep(x, y) holds and the alpha is drawn.
template <class Keep>
engine::Rect BoxWhere(const engine::Texture2D& t, uint8_t threshold, Keep keep) {
    // The limits start inverted, so the first match sets all four, and x1 still at -1 afterwards
    // means that nothing matched.
    int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
    const auto& px = t.GetPixels32();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (px[static_cast<size_t>(y * t.width() + x)].a > threshold && keep(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Both limits are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

}  // namespace

engine::Rect DrawnBox(const engine::Texture2D& picture, uint8_t alphaThreshold) {
    return BoxWhere(picture, alphaThreshold, [](int, int) { return true; });
}

std::shared_ptr<engine::Texture2D> Colourise(const engine::Texture2D& coverage, engine::Color fill,
                                             engine::Color rim, int rimPixels) {
    const int w = coverage.width(), h = coverage.height();
    const auto& src = coverage.GetPixels32();
    const Color32 f = Color32::From(fill), r = Color32::From(rim);
    // Reads beyond the border count as transparent, so a glyph that touches the picture's edge
    // gets its rim there too.
    auto alphaAt = [&](int x, int y) -> uint8_t {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return src[static_cast<size_t>(y * w + x)].a;
    };
    std::vector<Color32> out(src.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t a = alphaAt(x, y);
            if (a == 0) continue;
            // A pixel near transparent ones is part of the rim.
            bool edge = false;
            // Samples nine points, rimPixels apart, instead of the whole square. The centre is one
            // of them, so a pixel that is itself below half alpha takes the rim colour. rimPixels
            // is also the loop step and has to be positive.
            for (int dy = -rimPixels; dy <= rimPixels && !edge; dy += rimPixels)
                for (int dx = -rimPixels; dx <= rimPixels && !edge; dx += rimPixels)
                    edge = alphaAt(x + dx, y + dy) < 128;
            Color32 c = edge ? r : f;
            // The coverage alpha replaces that of the fill or rim colour, which keeps the smooth
            // edge of the text.
            c.a = a;
            out[static_cast<size_t>(y * w + x)] = c;
        }
    }
    return engine::Texture2D::FromPixels(w, h, out);
}

// Tests the knob's circle first and the straight line second. Example: a horizontal cut at 0.5 of
// a box 100 wide and 200 high, starting at 0, puts the line at y = 100 and gives a radius of 14.
// With knobOnFirst the circle's centre is (50, 91.6), so the point (50, 90) lies below the line
// and yet belongs to piece 0.
int SideOf(const Cut& cut, const engine::Rect& box, float x, float y) {
    // Along: the coordinate the line runs along; across: the one it cuts.
    const float along = cut.horizontal ? x : y;
    const float across = cut.horizontal ? y : x;
    const float alongStart = cut.horizontal ? box.x : box.y;
    const float alongSize = cut.horizontal ? box.width : box.height;
    const float acrossStart = cut.horizontal ? box.y : box.x;
    const float acrossSize = cut.horizontal ? box.height : box.width;
    const float line = acrossStart + cut.at * acrossSize;
    // The knob scales with the shorter side of the box, but its radius stays at 6 pixels or more
    // on small pictures.
    const float radius = std::max(6.0f, 0.14f * std::min(box.width, box.height));
    const float knobAlong = alongStart + cut.knobAlong * alongSize;
    // First piece: above a horizontal line, left of a vertical one.
    const bool firstSide = cut.horizontal ? across >= line : across < line;
    // The knob's centre lies inside the piece it pokes into.
    const float intoSecond = cut.horizontal ? -1.0f : 1.0f;  // direction from first to second
    // Moving the centre by 0.6 of the radius leaves 0.4 of it behind the line, so the knob stays
    // joined to its own piece by a neck narrower than the circle.
    const float shift = 0.6f * radius * (cut.knobOnFirst ? intoSecond : -intoSecond);
    const float dA = along - knobAlong, dC = across - (line + shift);
    const bool inKnob = dA * dA + dC * dC <= radius * radius;
    if (inKnob) return cut.knobOnFirst ? 0 : 1;
    return firstSide ? 0 : 1;
}

std::array<Piece, 2> CutInTwo(const engine::Texture2D& picture, const Cut& cut,
                              float pixelsPerUnit) {
    const int w = picture.width(), h = picture.height();
    // The cut's fractions refer to this box, not to the texture, so transparent margins do not
    // shift the line.
    const engine::Rect box = DrawnBox(picture, Drawn);
    const auto& src = picture.GetPixels32();
    std::vector<uint8_t> side(src.size());
    // Pixels are classified at their centres, hence the 0.5. The complete map is needed before
    // cropping, because the seam test looks up neighbours on the other side.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            side[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(
                SideOf(cut, box, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    auto sideAt = [&](int x, int y) { return side[static_cast<size_t>(y * w + x)]; };

    std::array<Piece, 2> pieces;
    for (int k = 0; k < 2; ++k) {
        const engine::Rect crop =
            BoxWhere(picture, Drawn, [&](int x, int y) { return sideAt(x, y) == k; });
        // One spare pixel on each side leaves an empty border around the piece. A side without
        // drawn pixels has a zero box and still gets a valid 3 by 3 texture, with a count of 0.
        const int cw = std::max(1, static_cast<int>(crop.width)) + 2;
        const int ch = std::max(1, static_cast<int>(crop.height)) + 2;
        const int ox = static_cast<int>(crop.x) - 1, oy = static_cast<int>(crop.y) - 1;
        std::vector<Color32> out(static_cast<size_t>(cw * ch));
        int count = 0;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const int sx = x + ox, sy = y + oy;
                // The spare border can reach outside the picture, and the crop box can contain
                // pixels of the other piece, mainly around the knob; both are left out.
                if (sx < 0 || sy < 0 || sx >= w || sy >= h || sideAt(sx, sy) != k) continue;
                Color32 c = src[static_cast<size_t>(sy * w + sx)];
                if (c.a > Drawn) ++count;
                // A seam two pixels wide where the piece meets the other one.
                bool seam = false;
                // Looks up to two pixels away in four directions for a drawn pixel of the other
                // piece. Transparent neighbours do not count, so the picture's outer contour stays
                // undarkened. With a vertical line at x = 50, columns 48 and 49 darken in the
                // first piece and 50 and 51 in the second.
                for (int d = 1; d <= 2 && !seam; ++d)
                    for (auto [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
                        const int nx = sx + dx, ny = sy + dy;
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && sideAt(nx, ny) != k &&
                            src[static_cast<size_t>(ny * w + nx)].a > Drawn) {
                            seam = true;
                            break;
                        }
                    }
                out[static_cast<size_t>(y * cw + x)] = seam ? Darker(c, 0.55f) : c;
            }
        }
        auto texture = engine::Texture2D::FromPixels(cw, ch, out);
        pieces[k].sprite =
            engine::Sprite::Create(texture, {0, 0, static_cast<float>(cw), static_cast<float>(ch)},
                                   {0.5f, 0.5f}, pixelsPerUnit);
        // The centre of the crop in picture pixels. In a picture 100 wide, a crop box from x = 50
        // with width 40 gives ox = 49, cw = 42 and cx = 70, so the offset is 20 pixels, or 0.2
        // units at 100 pixels per unit.
        const float cx = static_cast<float>(ox) + cw * 0.5f,
                    cy = static_cast<float>(oy) + ch * 0.5f;
        pieces[k].offset = {(cx - w * 0.5f) / pixelsPerUnit, (cy - h * 0.5f) / pixelsPerUnit};
        pieces[k].pixels = count;
    }
    return pieces;
}

std::shared_ptr<engine::Sprite> DottedOutline(const engine::Texture2D& picture,
                                              engine::Color colour, float pixelsPerUnit) {
    const int w = picture.width(), h = picture.height();
    const auto& src = picture.GetPixels32();
    constexpr int Thick = 3;  // line width, pixels
    constexpr int Dash = 7;   // dash and gap length, pixels
    // Erode the drawn mask by Thick pixels (a square window, separably): a
    // drawn pixel that does not survive lies on the outline.
    std::vector<uint8_t> mask(src.size()), across(src.size()), inner(src.size());
    for (size_t i = 0; i < src.size(); ++i) mask[i] = src[i].a > 96 ? 1 : 0;
    auto at = [w](std::vector<uint8_t>& m, int x, int y) -> uint8_t& {
        return m[static_cast<size_t>(y * w + x)];
    };
    // First pass: a pixel survives if its whole row window of 7 pixels is drawn. Positions outside
    // the picture count as empty, so a shape touching the border is outlined there as well.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t keep = 1;
            for (int d = -Thick; d <= Thick && keep; ++d)
                keep = (x + d >= 0 && x + d < w) ? at(mask, x + d, y) : 0;
            at(across, x, y) = keep;
        }
    // The second pass runs down the columns of the first result, so a survivor has a fully drawn 7
    // by 7 square around it, for 14 reads at most instead of 49.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t keep = 1;
            for (int d = -Thick; d <= Thick && keep; ++d)
                keep = (y + d >= 0 && y + d < h) ? at(across, x, y + d) : 0;
            at(inner, x, y) = keep;
        }
    const Color32 line = Color32::From(colour);
    Color32 faint = line;
    faint.a = 40;
    std::vector<Color32> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!at(mask, x, y)) continue;
            // Dashes come from a chequerboard of 7-pixel squares, so the contour need not be
            // followed: the square at (0, 0) draws, (7, 0) is a gap and (7, 7) draws again.
            const bool dash = ((x / Dash) + (y / Dash)) % 2 == 0;
            out[static_cast<size_t>(y * w + x)] =
                at(inner, x, y) ? faint : (dash ? line : Color32{});
        }
    auto texture = engine::Texture2D::FromPixels(w, h, out);
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  {0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<engine::Sprite> Whole(std::shared_ptr<engine::Texture2D> picture,
                                      float pixelsPerUnit) {
    // The size has to be read before the picture is moved into the sprite, which leaves this
    // pointer null.
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    return engine::Sprite::Create(std::move(picture), {0, 0, w, h}, {0.5f, 0.5f}, pixelsPerUnit);
}

}  // namespace content::pieces
