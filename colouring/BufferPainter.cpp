/*
 * Paints stamps, fills and erasures into a Paintable's pixel buffer on the CPU. Each operation
 * works out the pixels it may change, announces that area to the buffer, edits the pixels and
 * marks the area changed on the target. Paint is limited by the target's shape, an alpha value per
 * pixel, so soft edges of the picture stay soft. Stamp and StampPattern blend through Over, while
 * the fills write colours directly.
 */
#include "colouring/BufferPainter.h"

#include <algorithm>

#include "colouring/Paintable.h"
#include "colouring/RegionFill.h"
#include "colouring/StampMask.h"

namespace colouring {

// Keeps references and reads the size once, so the target must already have a buffer, must outlive
// the painter, and must not change its buffer's size meanwhile.
BufferPainter::BufferPainter(Paintable& target)
    : _target(target),
      _buffer(*target.Buffer()),
      _w(target.Buffer()->width()),
      _h(target.Buffer()->height()) {}

// Puts colour c over pixel d with strength cover times shape, both 0 to 255. The alpha of c is not
// read; callers fold it into cover first.
engine::Color32 BufferPainter::Over(engine::Color32 d, engine::Color32 c, int cover, int shape) {
    const int a = cover * shape / 255;
    if (a <= 0) return d;
    if (a >= 255 || d.a == 0) {
        // Nothing of the old colour shows through.
        return {c.r, c.g, c.b, static_cast<uint8_t>(std::min(a, shape))};
    }
    if (d.a == 255 && d.r == c.r && d.g == c.g && d.b == c.b) return d;  // the same paint again
    // out.a = a + d.a (1 - a); out.rgb = (c a + d.rgb d.a (1 - a)) / out.a, in 255ths.
    const int keep = d.a * (255 - a);  // the old colour's weight, 255^2 units
    // Example: a = 128 over an opaque pixel gives keep = 255 * 127 = 32385 and den = 65025, so a
    // channel going from 0 to 255 becomes 128. Since a is above 0 here, den is never 0, and adding
    // den / 2 rounds to nearest.
    const int den = a * 255 + keep;
    auto mix = [&](int cc, int dc) {
        return static_cast<uint8_t>((cc * a * 255 + dc * keep + den / 2) / den);
    };
    // The cap stops overlapping soft stamps from growing more opaque than the shape. With shape
    // 100, old alpha 100 and a = 50, den / 255 rounds to 130 and is cut back to 100.
    const int outA = std::min((den + 127) / 255, std::max(shape, static_cast<int>(d.a)));
    return {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(outA)};
}

// Places the mask with its origin at (cx, cy) and clips it to the buffer; x1 and y1 are exclusive.
// A stamp wholly outside gives an empty area and reports no change.
PixelArea BufferPainter::Touch(const StampMask& mask, int cx, int cy) {
    const PixelArea area =
        PixelArea{cx + mask.left(), cy + mask.bottom(), cx + mask.left() + mask.width(),
                  cy + mask.bottom() + mask.height()}
            .ClippedTo(_w, _h);
    if (!area.empty()) {
        _buffer.ChangingArea(area.x0, area.y0, area.width(), area.height());
        _target.MarkChanged(area);
    }
    return area;
}

template <class PerPixel>
void BufferPainter::ForCovered(const StampMask& mask, int cx, int cy, PerPixel&& per) {
    const PixelArea area = Touch(mask, cx, cy);
    if (area.empty()) return;
    // The zero-sized request only fetches the pixel vector; Touch has already announced the real
    // area.
    std::vector<engine::Color32>& px = _buffer.ChangingArea(area.x0, area.y0, 0, 0);
    const std::vector<uint8_t>& shape = _target.Shape();
    const std::vector<uint8_t>& cover = mask.coverage();
    const int mx = cx + mask.left(), my = cy + mask.bottom();
    for (int y = area.y0; y < area.y1; ++y) {
        const int j = y - my;
        // Each mask row stores the span of columns worth visiting, last exclusive, which skips the
        // empty margins of round stamps.
        const auto [first, last] = mask.rows()[static_cast<size_t>(j)];
        const int x0 = std::max(area.x0, mx + first), x1 = std::min(area.x1, mx + last);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(_w);
        const size_t mrow = static_cast<size_t>(j) * static_cast<size_t>(mask.width());
        for (int x = x0; x < x1; ++x) {
            const int c = cover[mrow + static_cast<size_t>(x - mx)];
            if (c)
                per(px[row + static_cast<size_t>(x)], c, shape[row + static_cast<size_t>(x)], x, y);
        }
    }
}

void BufferPainter::Stamp(const StampMask& mask, int cx, int cy, engine::Color32 colour) {
    // A translucent colour weakens the cover: cover 200 with alpha 128 blends as 100.
    if (colour.a < 255) {
        ForCovered(mask, cx, cy, [&](engine::Color32& p, int c, int shape, int, int) {
            p = Over(p, colour, c * colour.a / 255, shape);
        });
        return;
    }
    // An opaque colour (every brush of the panel): where the stamp and the
    // shape are solid the pixel becomes the colour, and pixels that already
    // hold it stay; only the soft rims blend. A stroke's stamps overlap
    // mostly, so most pixels take the first two ways.
    const PixelArea area = Touch(mask, cx, cy);
    if (area.empty()) return;
    std::vector<engine::Color32>& px = _buffer.ChangingArea(area.x0, area.y0, 0, 0);
    const std::vector<uint8_t>& shape = _target.Shape();
    const std::vector<uint8_t>& cover = mask.coverage();
    const int mx = cx + mask.left(), my = cy + mask.bottom();
    for (int y = area.y0; y < area.y1; ++y) {
        const int j = y - my;
        const auto [first, last] = mask.rows()[static_cast<size_t>(j)];
        const int x0 = std::max(area.x0, mx + first), x1 = std::min(area.x1, mx + last);
        engine::Color32* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(_w);
        const uint8_t* shapeRow = shape.data() + static_cast<size_t>(y) * static_cast<size_t>(_w);
        const uint8_t* coverRow = cover.data() +
                                  static_cast<size_t>(j) * static_cast<size_t>(mask.width()) -
                                  static_cast<size_t>(mx);
        for (int x = x0; x < x1; ++x) {
            engine::Color32& p = row[x];
            // Tested before mask and shape are read, as it is the cheapest way out.
            if (p == colour) continue;
            const int c = coverRow[x], sh = shapeRow[x];
            // Gives the same result as Over at full strength, without the arithmetic.
            if (c == 255 && sh == 255)
                p = colour;
            else if (c)
                p = Over(p, colour, c, sh);
        }
    }
}

// Subtracts the cover from alpha and leaves the colour channels alone: alpha 200 under cover 80
// falls to 120, then 40, then 0. The shape plays no part.
void BufferPainter::Erase(const StampMask& mask, int cx, int cy) {
    ForCovered(mask, cx, cy, [](engine::Color32& p, int c, int, int, int) {
        p.a = static_cast<uint8_t>(std::max(0, p.a - c));
    });
}

void BufferPainter::StampPattern(const StampMask& mask, int cx, int cy, engine::Color32 colour,
                                 const std::function<int(int, int)>& alphaAt) {
    // The mask only selects pixels here; its cover value is ignored and the strength comes from
    // alphaAt. That is asked by buffer position, not stamp position, so neighbouring stamps
    // continue one pattern.
    ForCovered(mask, cx, cy, [&](engine::Color32& p, int, int shape, int x, int y) {
        p = Over(p, colour, alphaAt(x, y) * colour.a / 255, shape);
    });
}

void BufferPainter::Fill(engine::Color32 colour) {
    std::vector<engine::Color32>& px = _buffer.ChangingArea(0, 0, _w, _h);
    const std::vector<uint8_t>& shape = _target.Shape();
    // Replaces the old paint instead of blending; alpha is the smaller of colour and shape, so
    // pixels outside the shape stay transparent.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = {colour.r, colour.g, colour.b,
                 static_cast<uint8_t>(std::min<int>(colour.a, shape[i]))};
    _target.MarkChanged({0, 0, _w, _h});
}

void BufferPainter::FillRegion(int x, int y, engine::Color32 colour) {
    // The region is found on the pixels as they are; the device gets the area it changed.
    std::vector<engine::Color32>& px = _buffer.ChangingArea(x, y, 1, 1);
    const PixelArea area =
        RegionFill::Fill(px, _w, _h, _target.Shape(), _target.Lines(), x, y, colour);
    // When nothing was filled, the target is not marked as changed.
    if (area.empty()) return;
    _buffer.ChangingArea(area.x0, area.y0, area.width(), area.height());
    _target.MarkChanged(area);
}

void BufferPainter::Clear() {
    std::vector<engine::Color32>& px = _buffer.ChangingArea(0, 0, _w, _h);
    std::fill(px.begin(), px.end(), engine::Color32{});
    _target.MarkChanged({0, 0, _w, _h});
}

}  // namespace colouring
