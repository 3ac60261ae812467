#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Emoji.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderPixels.h"

namespace engine {

namespace {
// Pixels with alpha at or below this count as empty for outlines.
constexpr int OutlineAlphaThreshold = 8;
// Outline vertices closer than this to the chord of their neighbours are dropped, pixels.
constexpr float OutlineTolerance = 0.75f;

// Makes a colour usable as a cache key, one byte per channel: bytes 255, 0, 0, 255 give
// 0xFF0000FF. Colours that convert to the same bytes share one cached sprite.
uint32_t Pack(Color c) {
    Color32 p = Color32::From(c);
    return (uint32_t{p.r} << 24) | (uint32_t{p.g} << 16) | (uint32_t{p.b} << 8) | p.a;
}

// Sprites made from a key (a text, an emoji) and shared while something
// uses them. The cache holds them weakly: a letter's words and pictures go
// with the last object that shows them, so playing letter after letter
// does not keep every letter's pictures.
template <class Key>
class SharedSprites {
public:
    std::shared_ptr<Sprite> Find(const Key& key) {
        auto it = _sprites.find(key);
        if (it == _sprites.end()) return nullptr;
        std::shared_ptr<Sprite> s = it->second.lock();
        if (!s) _sprites.erase(it);
        return s;
    }
    std::shared_ptr<Sprite> Keep(const Key& key, std::shared_ptr<Sprite> sprite) {
        if (++_kept % 64 == 0)
            std::erase_if(_sprites, [](const auto& e) { return e.second.expired(); });
        _sprites[key] = sprite;
        return sprite;
    }

private:
    std::map<Key, std::weak_ptr<Sprite>> _sprites;
    unsigned _kept = 0;
};

// Positive when the path o, a, b turns left, negative when it turns right, zero when the points
// are in line. Divided by the length of o to a, its size is the distance of b from that line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> pts) {
    // The chain needs points ordered by x, then y. Sorting also puts duplicates side by side,
    // which unique relies on.
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> h(2 * pts.size());
    size_t k = 0;
    // Lower chain, left to right. A point that makes no left turn is popped, so points along a
    // straight edge go too.
    for (const Vector2& p : pts) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    // Upper chain, right to left. The loop starts at the second-last point because the last is
    // already in h, and t stops it from popping the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so the repeated last entry is cut.
    h.resize(k - 1);
    return h;
}

// Drops hull vertices that bulge less than the tolerance past their neighbours' chord.
void Simplify(std::vector<Vector2>& poly) {
    bool changed = true;
    while (changed && poly.size() > 3) {
        changed = false;
        // Each pass removes just the flattest vertex, because a removal changes the chords of its
        // neighbours and their deviations must be measured again. The loop stops at a triangle or
        // when no vertex is under the tolerance.
        size_t best = 0;
        float bestDev = OutlineTolerance;
        for (size_t i = 0; i < poly.size(); ++i) {
            Vector2 a = poly[(i + poly.size() - 1) % poly.size()], b = poly[(i + 1) % poly.size()];
            float len = Vector2::Distance(a, b);
            if (len < 1e-6f) continue;
            float dev = std::fabs(Cross(a, b, poly[i])) / len;
            if (dev < bestDev) {
                bestDev = dev;
                best = i;
                changed = true;
            }
        }
        if (changed) poly.erase(poly.begin() + static_cast<ptrdiff_t>(best));
    }
}

std::shared_ptr<Sprite> Named(std::shared_ptr<Sprite> s, std::string name) {
    if (s) s->SetName(std::move(name));
    return s;
}

// Coverage of a pixel by a shape with signed distance d at its centre (pixels).
uint8_t Coverage(float d) {
    // The edge fades over one pixel: d = -0.5 or less gives 255, d = 0 gives 128, and d = 0.5 or
    // more gives 0.
    return static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture) return nullptr;
    std::shared_ptr<Sprite> s(new Sprite());
    const float tw = static_cast<float>(texture->width()),
                th = static_cast<float>(texture->height());
    // The origin is clamped first because the size limit depends on it. On a 100-pixel-wide
    // texture, x = 80 with width 50 becomes width 20, while x = -10 with width 30 becomes x = 0
    // with the width still 30.
    rect.x = std::clamp(rect.x, 0.0f, tw);
    rect.y = std::clamp(rect.y, 0.0f, th);
    rect.width = std::clamp(rect.width, 0.0f, tw - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, th - rect.y);
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    // A scale of zero or less would break the divisions in size(), bounds() and the outline, so it
    // falls back to 100.
    s->_ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->_border = border;
    // Read through the member, since the texture parameter has been moved from by now.
    s->_name = s->_texture->name();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r);
}

float Sprite::PictureDensity() {
    const float w = static_cast<float>(Screen::width()) / 1280.0f;
    const float h = static_cast<float>(Screen::height()) / 720.0f;
    const float d = std::round(std::min(w, h) * 4.0f) / 4.0f;
    return std::clamp(d, 1.0f, 3.0f);
}

std::shared_ptr<Sprite> Sprite::FromEmoji(const std::string& utf8, int pixelSize) {
    static SharedSprites<std::pair<std::string, int>> cache;
    // Drawn at the screen's pixel size: more pixels on a large screen, the
    // same world size (pixels per unit grow with them).
    const int drawn = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * PictureDensity())));
    auto key = std::make_pair(utf8, drawn);
    if (std::shared_ptr<Sprite> s = cache.Find(key)) return s;
    std::shared_ptr<Texture2D> t = Emoji::Render(utf8, drawn);
    if (!t) return nullptr;
    // Rendered again, the same, when read after an upload let the pixels go.
    t->SetRemake([utf8, drawn] {
        std::shared_ptr<Texture2D> again = Emoji::Render(utf8, drawn);
        return again ? again->GetPixels32() : std::vector<Color32>{};
    });
    const float ppu =
        100.0f * static_cast<float>(drawn) / static_cast<float>(std::max(1, pixelSize));
    const Rect whole{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    return cache.Keep(key, Named(Create(t, whole, {0.5f, 0.5f}, ppu), "emoji " + utf8));
}

namespace {
// A text's pixels in one colour, cut to its ink with a small margin when trim
// is set; the size in w and h. Empty when the font renders nothing.
std::vector<Color32> TextPixels(Font& font, const std::string& text, int pixelSize, Color colour,
                                bool trim, int& w, int& h) {
    std::shared_ptr<Texture2D> t = font.Render(text, pixelSize);
    if (!t) return {};
    std::vector<Color32> px = t->GetPixels32();
    const Color32 tint = Color32::From(colour);
    for (Color32& p : px) {
        p.a = static_cast<uint8_t>((p.a * tint.a + 127) / 255);
        p.r = tint.r;
        p.g = tint.g;
        p.b = tint.b;
    }
    w = t->width();
    h = t->height();
    if (trim) {
        detail::PixelBox box = detail::OpaqueBounds(px, w, h, 0);
        if (box.width > 0) {
            constexpr int Margin = 2;
            std::vector<Color32> cut = detail::Crop(px, w, h, box);
            const int nw = box.width + 2 * Margin, nh = box.height + 2 * Margin;
            px.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh),
                      Color32{tint.r, tint.g, tint.b, 0});
            for (int y = 0; y < box.height; ++y)
                std::copy_n(
                    &cut[static_cast<size_t>(y) * static_cast<size_t>(box.width)], box.width,
                    &px[static_cast<size_t>(y + Margin) * static_cast<size_t>(nw) + Margin]);
            w = nw;
            h = nh;
        }
    }
    return px;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::FromText(const std::string& text, int pixelSize, Color colour,
                                         bool trim) {
    static SharedSprites<std::tuple<std::string, int, uint32_t, bool>> cache;
    auto key = std::make_tuple(text, pixelSize, Pack(colour), trim);
    if (std::shared_ptr<Sprite> s = cache.Find(key)) return s;
    std::shared_ptr<Font> font = Font::Default();
    if (!font) return nullptr;
    pixelSize = std::max(1, pixelSize);
    int w = 0, h = 0;
    std::vector<Color32> px = TextPixels(*font, text, pixelSize, colour, trim, w, h);
    if (px.empty()) return nullptr;
    auto tex = Texture2D::FromPixels(w, h, px);
    // The same font renders the same pixels again when they are read after
    // the memory copy was let go.
    tex->SetRemake([font, text, pixelSize, colour, trim] {
        int rw = 0, rh = 0;
        return TextPixels(*font, text, pixelSize, colour, trim, rw, rh);
    });
    tex->SetName("text " + text);
    return cache.Keep(key, Named(Create(tex), "text " + text));
}

std::shared_ptr<Sprite> Sprite::Circle(int diameter, Color colour) {
    static std::map<std::pair<int, uint32_t>, std::shared_ptr<Sprite>> cache;
    diameter = std::max(1, diameter);
    auto key = std::make_pair(diameter, Pack(colour));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Drawn when first needed and again after an upload let the pixels go,
    // as rounded rectangles are.
    auto draw = [diameter, c = Color32::From(colour)] {
        std::vector<Color32> px(static_cast<size_t>(diameter) * static_cast<size_t>(diameter));
        const float r = diameter * 0.5f;
        for (int y = 0; y < diameter; ++y)
            for (int x = 0; x < diameter; ++x) {
                float d = std::hypot(x + 0.5f - r, y + 0.5f - r) - r;
                px[static_cast<size_t>(y) * static_cast<size_t>(diameter) +
                   static_cast<size_t>(x)] =
                    Color32{c.r, c.g, c.b, static_cast<uint8_t>(Coverage(d) * c.a / 255)};
            }
        return px;
    };
    auto t = Texture2D::Drawn(diameter, diameter, std::move(draw));
    t->SetName("circle");
    return cache[key] = Named(Create(t), "circle");
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int width, int height, int radius, Color colour) {
    static std::map<std::tuple<int, int, int, uint32_t>, std::shared_ptr<Sprite>> cache;
    width = std::max(1, width);
    height = std::max(1, height);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    auto key = std::make_tuple(width, height, radius, Pack(colour));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Drawn when first read or uploaded, and again from the same figures
    // when read after the upload let the memory copy go: wide strips of
    // ground and sea are megabytes each.
    auto draw = [width, height, radius, c = Color32::From(colour)] {
        std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
        const float hx = width * 0.5f, hy = height * 0.5f, r = static_cast<float>(radius);
        // Signed distance to the rounded box. Away from the corners (both
        // offsets inside the straight edges) it is the larger offset less the
        // radius, with no square root: the same value the full formula gives.
        for (int y = 0; y < height; ++y) {
            const float qy = std::fabs(y + 0.5f - hy) - (hy - r);
            Color32* row = &px[static_cast<size_t>(y) * static_cast<size_t>(width)];
            for (int x = 0; x < width; ++x) {
                const float qx = std::fabs(x + 0.5f - hx) - (hx - r);
                const float d = qx <= 0 && qy <= 0
                                    ? std::max(qx, qy) - r
                                    : std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                          std::min(std::max(qx, qy), 0.0f) - r;
                row[x] = Color32{c.r, c.g, c.b, static_cast<uint8_t>(Coverage(d) * c.a / 255)};
            }
        }
        return px;
    };
    auto t = Texture2D::Drawn(width, height, std::move(draw));
    const float r = static_cast<float>(radius);
    t->SetName("rounded rect");
    Rect full{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return cache[key] =
               Named(Create(t, full, {0.5f, 0.5f}, 100, Vector4{r, r, r, r}), "rounded rect");
}

Rect Sprite::textureRectUV() const {
    const float tw = static_cast<float>(_texture->width()),
                th = static_cast<float>(_texture->height());
    return {_rect.x / tw, _rect.y / th, _rect.width / tw, _rect.height / th};
}

Bounds Sprite::bounds() const {
    // The pivot becomes the local origin: 200 by 100 pixels at 100 per unit with a centred pivot
    // spans (-1, -0.5) to (1, 0.5).
    Vector2 lo{-_pivot.x * _rect.width / _ppu, -_pivot.y * _rect.height / _ppu};
    Vector2 sz = size();
    return {Vector3(lo.x, lo.y, 0), Vector3(lo.x + sz.x, lo.y + sz.y, 0)};
}

void Sprite::BuildOutline() const {
    // Built once per sprite, so changes made to the texture's pixels afterwards do not alter the
    // outline.
    if (_outlineBuilt) return;
    _outlineBuilt = true;
    const int x0 = static_cast<int>(std::floor(_rect.x)),
              y0 = static_cast<int>(std::floor(_rect.y));
    const int w = static_cast<int>(std::lround(_rect.width)),
              h = static_cast<int>(std::lround(_rect.height));
    std::vector<Vector2> poly;  // texture pixels
    if (const auto* t2 = dynamic_cast<const Texture2D*>(_texture.get()); t2 && w > 0 && h > 0) {
        std::vector<Vector2> pts;
        bool allOpaque = true;
        for (int y = y0; y < y0 + h; ++y) {
            // Only the outermost drawn pixels of a row can touch a convex hull, so those between
            // them are not collected.
            int left = -1, right = -1;
            for (int x = x0; x < x0 + w; ++x) {
                if (t2->GetPixel32(x, y).a > OutlineAlphaThreshold) {
                    if (left < 0) left = x;
                    right = x;
                } else {
                    allOpaque = false;
                }
            }
            if (left < 0) continue;
            const float fy = static_cast<float>(y);
            // Pixel corners, not centres, keep whole pixels inside the hull. Pixels 3 to 6 in row
            // 2 give x = 3 and x = 7 at y = 2 and y = 3.
            pts.push_back({static_cast<float>(left), fy});
            pts.push_back({static_cast<float>(left), fy + 1});
            pts.push_back({static_cast<float>(right + 1), fy});
            pts.push_back({static_cast<float>(right + 1), fy + 1});
        }
        if (!allOpaque && pts.size() >= 3) {
            poly = Hull(std::move(pts));
            Simplify(poly);
        }
    }
    // Also reached by fully opaque and fully empty pictures and by textures that are not a
    // Texture2D, so there is a usable mesh in each case.
    if (poly.size() < 3)
        poly = {{_rect.x, _rect.y},
                {_rect.xMax(), _rect.y},
                {_rect.xMax(), _rect.yMax()},
                {_rect.x, _rect.yMax()}};
    const float tw = static_cast<float>(_texture->width()),
                th = static_cast<float>(_texture->height());
    const Vector2 piv = pivotPixels();
    _vertices.clear();
    _uv.clear();
    for (const Vector2& p : poly) {
        // Positions are relative to the pivot within the rectangle, but texture coordinates are
        // taken over the whole texture, so they keep the rectangle's offset.
        _vertices.push_back({(p.x - _rect.x - piv.x) / _ppu, (p.y - _rect.y - piv.y) / _ppu});
        _uv.push_back({p.x / tw, p.y / th});
    }
    _triangles.clear();
    // A fan from vertex 0, which is valid because the polygon is convex. Four vertices give 0, 1,
    // 2 and 0, 2, 3.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        _triangles.push_back(0);
        _triangles.push_back(static_cast<uint16_t>(i));
        _triangles.push_back(static_cast<uint16_t>(i + 1));
    }
    _shape = {_vertices};
}

// The build runs at most once, so the returned reference keeps its contents while the sprite
// lives.
const std::vector<Vector2>& Sprite::vertices() const {
    BuildOutline();
    return _vertices;
}
const std::vector<Vector2>& Sprite::uv() const {
    BuildOutline();
    return _uv;
}
const std::vector<uint16_t>& Sprite::triangles() const {
    BuildOutline();
    return _triangles;
}
const std::vector<std::vector<Vector2>>& Sprite::physicsShape() const {
    BuildOutline();
    return _shape;
}

}  // namespace engine
