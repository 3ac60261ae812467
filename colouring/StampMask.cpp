/*
 * Turns a sprite's alpha into a small table of pixel coverage for one size, rotation and centre.
 * Build first records its inputs as the key that Matches compares, then sizes the table from the
 * mapped corners of the sprite. It fills the table backwards: each buffer pixel is sent through
 * the inverse map to a texel position and sampled there, so enlarging leaves no holes.
 */
#include "colouring/StampMask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace colouring {

// The texture's id stands in for the picture's version, so a sprite that gets another texture no
// longer matches the mask built from the old one.
uint64_t StampMask::SpriteVersion(const engine::Sprite& sprite) {
    return sprite.texture() ? sprite.texture()->id() : 0;
}

void StampMask::Build(const engine::Sprite& sprite, Map map, float dx, float dy) {
    _sprite = &sprite;
    _version = SpriteVersion(sprite);
    _map = map;
    _dx = dx;
    _dy = dy;
    // Emptied before the early return below, while the key is already set: a sprite that cannot be
    // sampled leaves an empty mask that still matches, and need not be tried again.
    _w = _h = 0;
    _cover.clear();
    _rows.clear();
    const engine::Texture2D* tex = sprite.texture() ? sprite.texture()->asTexture2D() : nullptr;
    const float det = map.a * map.d - map.b * map.c;
    if (!tex || std::fabs(det) < 1e-12f) return;
    const engine::Rect r = sprite.rect();
    const float ppu = sprite.pixelsPerUnit();
    const engine::Vector2 pivot = sprite.pivotPixels();
    // The sprite's corners in local units, mapped to pixel offsets.
    const float lx0 = -pivot.x / ppu, ly0 = -pivot.y / ppu;
    const float lx1 = (r.width - pivot.x) / ppu, ly1 = (r.height - pivot.y) / ppu;
    float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
    for (const engine::Vector2 l :
         {engine::Vector2{lx0, ly0}, {lx1, ly0}, {lx1, ly1}, {lx0, ly1}}) {
        const float px = map.a * l.x + map.b * l.y, py = map.c * l.x + map.d * l.y;
        px0 = std::min(px0, px), py0 = std::min(py0, py);
        px1 = std::max(px1, px), py1 = std::max(py1, py);
    }
    // One spare pixel on each side leaves room for the shift by dx and dy. With px0 = -2.5 and px1
    // = 2.5, _left is -4 and _w is 8, covering columns -4 to 3.
    _left = static_cast<int>(std::floor(px0)) - 1;
    _bottom = static_cast<int>(std::floor(py0)) - 1;
    _w = static_cast<int>(std::ceil(px1)) + 1 - _left;
    _h = static_cast<int>(std::ceil(py1)) + 1 - _bottom;
    _cover.assign(static_cast<size_t>(_w) * static_cast<size_t>(_h), 0);
    _rows.assign(static_cast<size_t>(_h), {0, 0});
    // Pixel offsets back to local units (the inverse map), then to texels.
    const float ia = map.d / det, ib = -map.b / det, ic = -map.c / det, id = map.a / det;
    const int tw = tex->width(), th = tex->height();
    const std::vector<engine::Color32>& px = tex->GetPixels32();
    auto alpha = [&](int x, int y) -> float {
        x = std::clamp(x, 0, tw - 1);
        y = std::clamp(y, 0, th - 1);
        return px[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)].a;
    };
    for (int j = 0; j < _h; ++j) {
        // These starting values mark a row without coverage: first stays above last, and the row
        // is stored as {0, 0}.
        int first = _w, last = 0;
        for (int i = 0; i < _w; ++i) {
            // The centre of the pixel, relative to the stamp's centre.
            const float ox = static_cast<float>(_left + i) + 0.5f - dx;
            const float oy = static_cast<float>(_bottom + j) + 0.5f - dy;
            const float lx = ia * ox + ib * oy, ly = ic * ox + id * oy;
            // Texel coordinates (texel centres at .5) within the sprite's rectangle.
            const float tx = lx * ppu + pivot.x, ty = ly * ppu + pivot.y;
            if (tx < 0 || ty < 0 || tx > r.width || ty > r.height) continue;
            // Taking off 0.5 puts texel centres on whole numbers: tx = 0.5 in a rectangle at 0
            // gives sx = 0, which is texel 0 unblended. At tx = 0, x0 is -1, which alpha clamps.
            const float sx = r.x + tx - 0.5f, sy = r.y + ty - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            const float v = (alpha(x0, y0) * (1 - fx) + alpha(x0 + 1, y0) * fx) * (1 - fy) +
                            (alpha(x0, y0 + 1) * (1 - fx) + alpha(x0 + 1, y0 + 1) * fx) * fy;
            const auto c = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            if (!c) continue;
            _cover[static_cast<size_t>(j) * static_cast<size_t>(_w) + static_cast<size_t>(i)] = c;
            first = std::min(first, i);
            last = std::max(last, i + 1);
        }
        _rows[static_cast<size_t>(j)] =
            first < last ? std::make_pair(first, last) : std::make_pair(0, 0);
    }
}

}  // namespace colouring
