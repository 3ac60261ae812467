/*
 * Rasterises shapes by distance: for each pixel the code finds how far its centre lies from a
 * line, disc or circle, turns that into coverage with Cover, and blends the colour into a Canvas.
 * Shapes made of lines first go through DistanceField, while round ones measure each pixel
 * directly. Blending runs back to front, so the order of the Blend calls decides what shows. The
 * finished Canvas becomes an Image, and ToSprite turns that into a texture and sprite.
 */
#include "minigames/tracing/TracingPictures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"

namespace content::tracing_pictures {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;

// A canvas over a letter-space box, holding straight-alpha pixels.
class Canvas {
public:
    // The size is rounded up to whole pixels and the grid starts exactly at min, so any excess
    // falls on the right and top. A box 2 units wide at 36 pixels per unit gives 72 columns.
    Canvas(Vector2 min, Vector2 max, float ppu = PixelsPerUnit) : _min(min), _ppu(ppu) {
        _w = std::max(1, static_cast<int>(std::ceil((max.x - min.x) * ppu)));
        _h = std::max(1, static_cast<int>(std::ceil((max.y - min.y) * ppu)));
        _pixels.assign(static_cast<size_t>(_w) * static_cast<size_t>(_h), Color(0, 0, 0, 0));
    }

    // Letter-space centre of pixel (x, y).
    Vector2 At(int x, int y) const {
        return {_min.x + (static_cast<float>(x) + 0.5f) / _ppu,
                _min.y + (static_cast<float>(y) + 0.5f) / _ppu};
    }
    int width() const { return _w; }
    int height() const { return _h; }
    float ppu() const { return _ppu; }
    // Pixel range covering a letter-space box (clamped).
    void Range(Vector2 lo, Vector2 hi, int& x0, int& y0, int& x1, int& y1) const {
        // Both ends are inclusive. A box wholly outside the canvas gives an end below its start,
        // so the callers' loops run zero times.
        x0 = std::max(0, static_cast<int>(std::floor((lo.x - _min.x) * _ppu)));
        y0 = std::max(0, static_cast<int>(std::floor((lo.y - _min.y) * _ppu)));
        x1 = std::min(_w - 1, static_cast<int>(std::ceil((hi.x - _min.x) * _ppu)));
        y1 = std::min(_h - 1, static_cast<int>(std::ceil((hi.y - _min.y) * _ppu)));
    }
    // Paints colour over pixel (x, y) with the coverage (0-1).
    void Blend(int x, int y, Color c, float coverage) {
        if (coverage <= 0) return;
        Color& d =
            _pixels[static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)];
        // Source-over blending with straight alpha: colours are weighted by their alpha and
        // divided by the resulting one. Opaque white at coverage 0.5 on an empty pixel stays pure
        // white with alpha 0.5, so soft edges don't darken.
        const float a = c.a * std::min(coverage, 1.0f);
        const float out = a + d.a * (1 - a);
        if (out <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        // Written last, because the three channels above still need the old alpha.
        d.a = out;
    }

    std::shared_ptr<engine::Sprite> ToSprite() const {
        // The qualified name is needed: inside the class, plain ToSprite would find this member
        // instead of the free function.
        return tracing_pictures::ToSprite(ToImage());
    }

    Image ToImage() const {
        std::vector<Color32> bytes(_pixels.size());
        auto byte = [](float v) {
            return static_cast<uint8_t>(v <= 0   ? 0
                                        : v >= 1 ? 255
                                                 : static_cast<int>(v * 255 + 0.5f));
        };
        for (size_t i = 0; i < _pixels.size(); ++i) {
            const Color& c = _pixels[i];
            if (c.a > 0) bytes[i] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        }
        // The origin as a fraction of the canvas, measured against the rounded pixel size so that
        // rounding up doesn't shift the picture. A box from x = -1 to 3 at 36 pixels per unit
        // gives 36 / 144 = 0.25. It lies outside 0-1 when the box doesn't contain the origin.
        const Vector2 pivot{-_min.x * _ppu / static_cast<float>(_w),
                            -_min.y * _ppu / static_cast<float>(_h)};
        return Image{_w, _h, std::move(bytes), pivot, _ppu};
    }

private:
    Vector2 _min;
    float _ppu;
    int _w = 1, _h = 1;
    std::vector<Color> _pixels;
};

float SegmentDistance2(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float len2 = Vector2::Dot(d, d);
    // Clamping t measures points beyond an end to that end, which makes the line ends round. From
    // (0,0) to (4,0), the point (5,1) gives t = 1.25, clamped to 1, and a squared distance of 2. A
    // zero-length segment uses t = 0.
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector2 e = p - (a + d * t);
    return Vector2::Dot(e, e);
}

void Bounds(const std::vector<std::vector<Vector2>>& lines, float margin, Vector2& lo,
            Vector2& hi) {
    // Starts inverted so that the first point sets both corners; the lines must hold at least one
    // point.
    lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    hi = {-lo.x, -lo.y};
    for (const auto& line : lines)
        for (Vector2 p : line) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    lo = lo - Vector2{margin, margin};
    hi = hi + Vector2{margin, margin};
}

// The distance from every pixel to the nearest line, computed only near the
// lines (farther pixels keep the largest float).
std::vector<float> DistanceField(const Canvas& canvas,
                                 const std::vector<std::vector<Vector2>>& lines, float reach) {
    std::vector<float> field(
        static_cast<size_t>(canvas.width()) * static_cast<size_t>(canvas.height()),
        std::numeric_limits<float>::max());
    auto visit = [&](Vector2 a, Vector2 b) {
        int x0, y0, x1, y1;
        canvas.Range({std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach},
                     {std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach}, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& f = field[static_cast<size_t>(y) * static_cast<size_t>(canvas.width()) +
                                 static_cast<size_t>(x)];
                // The field holds squared distances until the final pass. Keeping the minimum over
                // all segments merges joins and crossings into one shape, so a translucent colour
                // is blended there once, not twice.
                f = std::min(f, SegmentDistance2(canvas.At(x, y), a, b));
            }
    };
    for (const auto& line : lines) {
        // A single point has no pair to visit, so it goes in as a zero-length segment.
        if (line.size() == 1) visit(line[0], line[0]);
        for (size_t i = 1; i < line.size(); ++i) visit(line[i - 1], line[i]);
    }
    for (float& f : field) f = f < std::numeric_limits<float>::max() ? std::sqrt(f) : f;
    return field;
}

// Coverage of a pixel at distance d by a disc edge of the radius (one-pixel soft edge).
float Cover(float d, float radius, float ppu) {
    // Coverage is 0.5 exactly on the edge, 1 from half a pixel inside and 0 from half a pixel
    // outside. Pixels left at the largest float clamp to 0.
    return std::clamp((radius - d) * ppu + 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<engine::Sprite> ToSprite(const Image& image) {
    auto texture = engine::Texture2D::FromPixels(image.width, image.height, image.pixels);
    return engine::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)},
        image.pivot, image.pixelsPerUnit);
}

std::shared_ptr<engine::Sprite> Lines(const std::vector<std::vector<Vector2>>& lines,
                                      const LineStyle& style) {
    return ToSprite(LinesImage(lines, style));
}

Image LinesImage(const std::vector<std::vector<Vector2>>& lines, const LineStyle& style) {
    const float outer = style.radius + style.outlineWidth;
    Vector2 lo, hi;
    // The extra 0.1 is 3.6 pixels at the default scale, enough room for the half-pixel soft edge
    // beyond the outline.
    Bounds(lines, outer + 0.1f, lo, hi);
    Canvas canvas(lo, hi);
    const std::vector<float> field = DistanceField(canvas, lines, outer + 0.1f);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const float d = field[static_cast<size_t>(y) * static_cast<size_t>(canvas.width()) +
                                  static_cast<size_t>(x)];
            // The outline is painted as a full shape under the fill, not as a ring, so no gap
            // opens between them; a translucent fill lets it show through.
            if (style.outlineWidth > 0)
                canvas.Blend(x, y, style.outline, Cover(d, outer, canvas.ppu()));
            canvas.Blend(x, y, style.fill, Cover(d, style.radius, canvas.ppu()));
        }
    return canvas.ToImage();
}

Image DottedLineImage(const std::vector<Vector2>& line, float spacing, float radius, Color colour) {
    std::vector<std::vector<Vector2>> dots;
    float carry = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const Vector2 a = line[i - 1], d = line[i] - a;
        const float length = d.Magnitude();
        // Distance into this segment of its first dot, carried over so the spacing runs evenly
        // round corners. With spacing 1 and a first segment of 2.5, dots fall at 0, 1 and 2, and
        // the next segment starts at 0.5. Spacing must be positive or the loop below never ends.
        float at = carry;
        for (; at <= length; at += spacing)
            dots.push_back({a + d * (at / std::max(length, 1e-6f))});
        carry = at - length;
    }
    // A line of one point skips the loop above and gets its dot here; the line must not be empty.
    if (line.size() == 1 || dots.empty()) dots.push_back({line.front()});
    return LinesImage(dots, LineStyle{colour, radius});
}

std::shared_ptr<engine::Sprite> Arrow(float size, Color colour) {
    Canvas canvas({-size / 2 - 0.05f, -size / 2 - 0.05f}, {size / 2 + 0.05f, size / 2 + 0.05f});
    // A chevron: the band between two arrow outlines, as distance to two segments.
    const std::vector<std::vector<Vector2>> chevron{
        {{-size * 0.25f, size * 0.4f}, {size * 0.2f, 0}, {-size * 0.25f, -size * 0.4f}}};
    const std::vector<float> field = DistanceField(canvas, chevron, size);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.Blend(x, y, colour,
                         Cover(field[static_cast<size_t>(y) * static_cast<size_t>(canvas.width()) +
                                     static_cast<size_t>(x)],
                               size * 0.12f, canvas.ppu()));
    return canvas.ToSprite();
}

std::shared_ptr<engine::Sprite> Ball(float radius, Color colour) {
    Canvas canvas({-radius - 0.05f, -radius - 0.05f}, {radius + 0.05f, radius + 0.05f});
    // Up and to the left, as y grows upwards. For radius 1 the highlight reaches about 0.695 from
    // the centre, so it stays within the coloured disc of 0.72.
    const Vector2 shine{-radius * 0.35f, radius * 0.35f};
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const Vector2 p = canvas.At(x, y);
            const float d = p.Magnitude();
            // Each disc covers the middle of the one before, leaving a thin translucent rim, then
            // a white band from 0.94 down to 0.72 of the radius.
            canvas.Blend(x, y, Color(0.25f, 0.2f, 0.35f, 0.5f), Cover(d, radius, canvas.ppu()));
            canvas.Blend(x, y, Color::white(), Cover(d, radius * 0.94f, canvas.ppu()));
            canvas.Blend(x, y, colour, Cover(d, radius * 0.72f, canvas.ppu()));
            canvas.Blend(x, y, Color(1, 1, 1, 0.7f),
                         Cover(Vector2::Distance(p, shine), radius * 0.2f, canvas.ppu()));
        }
    return canvas.ToSprite();
}

std::shared_ptr<engine::Sprite> Ring(float radius, float width, Color colour) {
    const float outer = radius + width / 2;
    Canvas canvas({-outer - 0.05f, -outer - 0.05f}, {outer + 0.05f, outer + 0.05f});
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Distance to the circle itself, so inside and outside count alike: radius 1 and width
            // 0.2 paint from 0.9 to 1.1.
            const float d = std::fabs(canvas.At(x, y).Magnitude() - radius);
            canvas.Blend(x, y, colour, Cover(d, width / 2, canvas.ppu()));
        }
    return canvas.ToSprite();
}

std::shared_ptr<engine::Sprite> Backdrop(Color bottom, Color top, Color spots) {
    // 32 x 19.6 world units at 8 pixels per unit: a soft picture stretched over
    // the screen, as wide as a 20:9 view and a little higher than a 4:3 one
    // (a picture much wider than the window is dropped by the software renderer).
    Canvas canvas({-16, -9.8f}, {16, 9.8f}, 8.0f);
    // The fixed seed gives the same number sequence on each call; adding or reordering draws would
    // change the spots.
    std::mt19937 rng(7);
    std::vector<std::pair<Vector2, float>> circles;
    for (int i = 0; i < 18; ++i) {
        const float x = engine::Random::Uniform(rng, -16, 16);
        const float y = engine::Random::Uniform(rng, -9.8f, 9.8f);
        circles.push_back({{x, y}, engine::Random::Uniform(rng, 0.6f, 2.2f)});
    }
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const float t = static_cast<float>(y) / static_cast<float>(canvas.height() - 1);
            canvas.Blend(x, y, Color::Lerp(bottom, top, t), 1);
            const Vector2 p = canvas.At(x, y);
            // Spots are blended one by one over the gradient, so where translucent ones overlap
            // their colour builds up.
            for (const auto& [c, r] : circles)
                canvas.Blend(x, y, spots, Cover(Vector2::Distance(p, c), r, canvas.ppu()));
        }
    return canvas.ToSprite();
}

}  // namespace content::tracing_pictures
