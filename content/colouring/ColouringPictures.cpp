/*
 * Draws the pages of the colouring scene from code. A shape is a function giving the signed
 * distance to its edge, and Render samples a list of them at each pixel to make two sprites, a
 * white fill and the dark outlines. DrawPage handles letter pages itself, with strokes from the
 * tracing table and an object stamped below where there is one, and passes other names to
 * DrawPicture. BrushStamp and PatternTile stand apart and make white textures whose alpha carries
 * the form.
 */
#include "content/colouring/ColouringPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/colouring/ObjectArt.h"
#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "minigames/shared/DataTable.h"
#include "minigames/tracing/TracingStrokeTable.h"

namespace content::colouring {

namespace {

using engine::Vector2;

// Signed distance in pixels: negative inside the shape.
using Shape = std::function<float(Vector2)>;

// Measured to each side of a shape's edge on the full-size picture, so an outline is 7 pixels wide
// there.
constexpr float LineHalfWidth = 3.5f;
// The object of a letter page: its side and its bottom edge, in the
// page's 512 pixels.
constexpr int ObjectSide = 230;
constexpr int ObjectBottom = 22;

Shape Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Vector2::Distance(p, c) - r; };
}

// An approximation, exact only for a circle: the sign is right, but distances along the longer
// axis come out short. With radii 180 and 120, a point 18 pixels beyond the long end gives 0.1 *
// 120 = 12, so the outline is thicker there.
Shape Ellipse(Vector2 c, float rx, float ry) {
    return [=](Vector2 p) {
        const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
    };
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping keeps the nearest point between the two ends. When both ends are the same point, t
    // is 0 and the division by zero is avoided.
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    return Vector2::Distance(p, a + ab * t);
}

// The size of the result is the distance to the nearest side; the sign comes from counting the
// sides crossed by a ray towards larger x, an odd count meaning inside.
Shape Polygon(std::vector<Vector2> pts) {
    return [pts = std::move(pts)](Vector2 p) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing side is included and callers
        // need not repeat the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
            // A level side fails the first test, so the division after it never has a zero
            // divisor.
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Box(float x0, float y0, float x1, float y1) {
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Shapes later in the list cover the earlier ones (their inner lines vanish
// under them); every shape is white inside with a black outline. The
// shapes are laid out on a PictureSize square; size is the picture's side
// in pixels (smaller for thumbnails).
LineArt Render(const std::string& name, const std::vector<Shape>& shapes, int size = PictureSize) {
    const int n = size;
    // Layout pixels per picture pixel: a 128-pixel thumbnail of the 512 layout gives 4.
    const float k = static_cast<float>(PictureSize) / static_cast<float>(n);
    std::vector<engine::Color32> fill(static_cast<size_t>(n * n)), lines(fill.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples the middle of the pixel, in layout units: at k = 4, pixel 0 is sampled at 2.
            const Vector2 p{(static_cast<float>(x) + 0.5f) * k, (static_cast<float>(y) + 0.5f) * k};
            float fillA = 0, lineA = 0;
            for (const Shape& s : shapes) {
                // Distances in this picture's own pixels.
                const float d = s(p) / k;
                // Well outside this shape, so what the earlier shapes left here stays.
                if (d > LineHalfWidth / k + 1) continue;
                // Keeps small pictures' outlines from fading: at k = 4 the half width would be
                // 0.875 and is raised to 1.
                const float half = std::max(1.0f, LineHalfWidth / k);
                // The fill reaches to the middle of the outline's soft outer rim, so no gap shows
                // between fill and line.
                const float cover = std::clamp(0.5f - (d - half), 0.0f, 1.0f);
                // Full on the line, fading over one pixel at its rim: at full size a distance of 3
                // gives 1, 3.5 gives 0.5 and 4 gives 0.
                const float line = std::clamp(half + 0.5f - std::fabs(d), 0.0f, 1.0f);
                fillA = std::max(fillA, cover);
                // Inside this shape, earlier outlines are covered.
                lineA = line + lineA * (1 - std::clamp(0.5f - d, 0.0f, 1.0f)) * (1 - line);
            }
            const size_t i = static_cast<size_t>(y * n + x);
            fill[i] = {255, 255, 255, static_cast<uint8_t>(fillA * 255 + 0.5f)};
            lines[i] = {40, 30, 50,
                        static_cast<uint8_t>(std::clamp(lineA, 0.0f, 1.0f) * 255 + 0.5f)};
        }
    LineArt art;
    art.name = name;
    auto fillTex = engine::Texture2D::FromPixels(n, n, fill);
    fillTex->SetName(name);
    art.fill = engine::Sprite::Create(fillTex);
    art.fill->SetName(name);
    auto lineTex = engine::Texture2D::FromPixels(n, n, lines);
    lineTex->SetName(name + "Lines");
    art.lines = engine::Sprite::Create(lineTex);
    art.lines->SetName(name + "Lines");
    return art;
}

// Starts at the top and alternates outer and inner corners: five points make ten corners, 36
// degrees apart.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a =
            1.5707963f + static_cast<float>(i) * 3.1415927f / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// A fat stroke along polylines: the letter as a bubble outline.
Shape Strokes(std::vector<std::vector<Vector2>> lines, float radius) {
    return [lines = std::move(lines), radius](Vector2 p) {
        float d = 1e9f;
        for (const auto& line : lines) {
            // A stroke of a single point has no segments, so it is measured as a round dot.
            if (line.size() == 1) d = std::min(d, Vector2::Distance(p, line[0]));
            for (size_t i = 1; i < line.size(); ++i)
                d = std::min(d, SegmentDistance(p, line[i - 1], line[i]));
        }
        // Taking the radius off turns the distance to a thin line into the distance to the edge of
        // a fat stroke.
        return d - radius;
    };
}

// The capital and the small letter side by side, from the tracing table's
// strokes, on the 512-pixel square.
std::vector<Shape> LetterShapes(char capital, float unit, float centreY) {
    const content::TracingStrokeTable* table = content::SharedTracingStrokes();
    // Without the table or either letter the list is empty, and Render then gives a fully
    // transparent page.
    if (!table) return {};
    const content::TracingLetter* big = table->Find(capital);
    const content::TracingLetter* small = table->Find(static_cast<char>(capital - 'A' + 'a'));
    if (!big || !small) return {};
    // Letter space: y from the descender (-3.5) to the top line (10); 26
    // pixels a unit leaves a margin round both letters.
    const float Unit = unit, Radius = 0.9f * Unit;
    // Only the right edge is measured, so strokes are taken to start at x = 0.
    auto widthOf = [](const content::TracingLetter& l) {
        float x1 = 0;
        for (const auto& s : l.strokes)
            for (const Vector2 q : s.points) x1 = std::max(x1, q.x);
        return x1;
    };
    const float gap = 2.5f;
    const float total = widthOf(*big) + gap + widthOf(*small);
    // Centres the pair: widths of 6 and 5 with the gap make 13.5 units, or 351 pixels at 26 a
    // unit, leaving 80.5 on each side.
    const float left = (static_cast<float>(PictureSize) - total * Unit) / 2;
    // Letter space runs from the descender (-3.5) to the top line (10).
    const float base = centreY - 6.75f * Unit + 3.5f * Unit;
    // Moves a letter's strokes from letter space to the page. With unit 26 and centre 256 the
    // baseline is at 171.5, so the space runs from 80.5 to 431.5, evenly about the centre.
    auto place = [&](const content::TracingLetter& l, float x0) {
        std::vector<std::vector<Vector2>> lines;
        for (const auto& s : l.strokes) {
            std::vector<Vector2> pts;
            for (const Vector2 q : s.points) pts.push_back({x0 + q.x * Unit, base + q.y * Unit});
            lines.push_back(std::move(pts));
        }
        return Strokes(std::move(lines), Radius);
    };
    return {place(*big, left), place(*small, left + (widthOf(*big) + gap) * Unit)};
}

// The object of a letter's page (its first word's picture), or "" where a
// line drawing of it would not read for a child (the x-ray, the yo-yo).
std::string ObjectOf(char letter) {
    if (letter == 'X' || letter == 'Y') return {};
    try {
        // Loaded once, at the first letter that needs it. If loading throws, the static stays
        // unset and the next letter tries again.
        static const DataTable words = DataTable::Load("letters.json").Section("letters");
        const nlohmann::json& list = words.FieldJson(letter, "words");
        // An entry of another form falls through to the empty result, and the page shows letters
        // alone.
        if (list.is_array() && !list.empty() && list[0].contains("emoji") &&
            list[0]["emoji"].is_string())
            return list[0]["emoji"].get<std::string>();
    } catch (const DataTableError& e) {
        engine::Debug::LogError(std::string("Colouring page of ") + letter +
                                " without its picture: " + e.what());
    }
    return {};
}

// Lays the pixels of from over into at (x, y), keeping the larger alpha.
void Stamp(const engine::Texture& into, const engine::Texture& from, int x, int y) {
    // Writes straight into the pixels of a texture that already belongs to a sprite, so the page
    // changes in place.
    auto* to = const_cast<engine::Texture2D*>(into.asTexture2D());
    const engine::Texture2D* src = from.asTexture2D();
    if (!to || !src) return;
    std::vector<engine::Color32>& px = to->mutablePixels();
    for (int j = 0; j < src->height(); ++j)
        for (int i = 0; i < src->width(); ++i) {
            const int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= to->width() || ty >= to->height()) continue;
            const engine::Color32 c = src->GetPixel32(i, j);
            engine::Color32& d = px[static_cast<size_t>(ty * to->width() + tx)];
            // On equal alpha the page's own pixel stays.
            if (c.a > d.a) d = c;
        }
}

}  // namespace

// DrawPage recognises letter pages by exactly this form of name, "Letter" and one capital, so the
// two must change together.
std::vector<std::string> PageNames() {
    std::vector<std::string> names = PictureNames();
    for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string("Letter") + c);
    return names;
}

LineArt DrawPage(const std::string& name, int size) {
    if (name.size() == 7 && name.rfind("Letter", 0) == 0 && name[6] >= 'A' && name[6] <= 'Z') {
        const char letter = name[6];
        const std::string emoji = ObjectOf(letter);
        // Alone, the letters are large and centred. With an object they shrink to 17 pixels a unit
        // round y = 376, their space running from about 261 to 491, above the object's 22 to 252.
        if (emoji.empty()) return Render(name, LetterShapes(letter, 26, 256), size);
        // The letters above, the object below them.
        LineArt page = Render(name, LetterShapes(letter, 17, 376), size);
        // Scales the object with the page, rounding down: at size 128 its side is 57 pixels and
        // its bottom edge lies at 5.
        const int side = size * ObjectSide / PictureSize;
        const LineArt object = ObjectArt(name, emoji, side);
        if (object.fill)
            for (auto [to, from] : {std::pair{page.fill, object.fill}, {page.lines, object.lines}})
                Stamp(*to->texture(), *from->texture(), (size - side) / 2,
                      size * ObjectBottom / PictureSize);
        return page;
    }
    if (size == PictureSize) return DrawPicture(name);
    // The four pictures, made at full size and averaged down.
    const LineArt full = DrawPicture(name);
    // An unknown name has no sprites to shrink.
    if (!full.fill) return full;
    // Averages blocks of k by k pixels into one, 4 by 4 for size 128. The size must divide
    // PictureSize evenly, or the blocks do not cover the whole picture.
    auto shrink = [size](const engine::Sprite& sprite) {
        const auto* t = sprite.texture()->asTexture2D();
        std::vector<engine::Color32> out(static_cast<size_t>(size * size));
        const int k = PictureSize / size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int r = 0, g = 0, b = 0, a = 0;
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i) {
                        const engine::Color32 c = t->GetPixel32(x * k + i, y * k + j);
                        // Colours are weighted by alpha, so clear pixels do not tint the edges:
                        // one opaque white pixel among three clear ones stays white, with alpha
                        // 63.
                        r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                    }
                const int n = k * k;
                out[static_cast<size_t>(y * size + x)] =
                    a ? engine::Color32{static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a),
                                        static_cast<uint8_t>(b / a), static_cast<uint8_t>(a / n)}
                      : engine::Color32{};
            }
        return engine::Sprite::Create(engine::Texture2D::FromPixels(size, size, out));
    };
    LineArt small{name, shrink(*full.fill), shrink(*full.lines)};
    return small;
}

std::vector<std::string> PictureNames() {
    return {"House", "Fish", "Flower", "Star"};
}

// The order of the shapes decides what hides what. In the house, the walls reach y = 280 and the
// roof starts at 270, so the roof, drawn later, covers the walls' top line.
LineArt DrawPicture(const std::string& name) {
    // Pixel coordinates, origin bottom-left, in a 512 x 512 picture.
    if (name == "House")
        return Render(name,
                      {Box(96, 40, 416, 280), Polygon({{60, 270}, {452, 270}, {256, 470}}),
                       Box(330, 340, 380, 440), Box(216, 40, 296, 170), Box(128, 150, 196, 218),
                       Box(316, 150, 384, 218), Circle({282, 105}, 6)});
    // The tail's tip reaches x = 170 and the body begins at 110, so the body, drawn after it,
    // hides the tip.
    if (name == "Fish")
        return Render(name,
                      {Polygon({{60, 150}, {170, 256}, {60, 362}}), Ellipse({290, 256}, 180, 120),
                       Ellipse({250, 256}, 40, 70), Circle({390, 290}, 22), Circle({396, 294}, 8)});
    if (name == "Flower") {
        std::vector<Shape> s{Box(244, 30, 268, 250), Ellipse({190, 120}, 60, 26),
                             Ellipse({322, 160}, 60, 26)};
        // Six petals 60 degrees apart. Their centres are 95 pixels from their neighbours' and
        // their radius is 62, so they overlap into a ring.
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * 1.0471976f;
            s.push_back(Circle({256 + 95 * std::cos(a), 330 + 95 * std::sin(a)}, 62));
        }
        // Drawn last to hide the petals' inner ends, which reach to within 33 pixels of the
        // centre.
        s.push_back(Circle({256, 330}, 60));
        return Render(name, s);
    }
    if (name == "Star")
        return Render(name, {Polygon(StarPoints({256, 240}, 240, 100, 5)), Circle({256, 240}, 50)});
    return {name, nullptr, nullptr};
}

std::shared_ptr<engine::Sprite> BrushStamp() {
    const int n = 256;
    std::vector<engine::Color32> px(static_cast<size_t>(n * n));
    // The radius is 126, two pixels short of the edge; alpha is full up to 120 and reaches zero at
    // 126, so the border stays clear.
    const float r = n * 0.5f - 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - n * 0.5f,
                                       static_cast<float>(y) + 0.5f - n * 0.5f);
            // Solid inside, a soft rim of a few pixels.
            const float a = std::clamp((r - d) / 6.0f, 0.0f, 1.0f);
            px[static_cast<size_t>(y * n + x)] = {255, 255, 255,
                                                  static_cast<uint8_t>(a * 255 + 0.5f)};
        }
    auto tex = engine::Texture2D::FromPixels(n, n, px);
    tex->SetName("BrushStamp");
    auto sprite = engine::Sprite::Create(tex, {0, 0, static_cast<float>(n), static_cast<float>(n)},
                                         {0.5f, 0.5f}, 50);
    sprite->SetName("BrushStamp");
    return sprite;
}

std::shared_ptr<engine::Sprite> PatternTile() {
    const int n = 64;
    std::vector<engine::Color32> px(static_cast<size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The stripes repeat every 32 pixels, which divides the tile's 64, so they run on
            // without a seam when the tile repeats.
            const bool stripe = ((x + y) % 32) < 10;
            const float d =
                std::hypot(static_cast<float>(x % 32) - 24.f, static_cast<float>(y % 32) - 8.f);
            // The dot's centre lies where a stripe begins, and the stripe wins where they meet.
            // Only the half before the stripe shows, at the weaker alpha of 200.
            const bool dot = d < 5;
            const uint8_t a = stripe ? 255 : dot ? 200 : 0;
            px[static_cast<size_t>(y * n + x)] = {255, 255, 255, a};
        }
    auto tex = engine::Texture2D::FromPixels(n, n, px);
    tex->SetName("PatternTile");
    // Needed for coordinates past the tile's edge to start the pattern again.
    tex->SetWrapMode(engine::TextureWrapMode::Repeat);
    auto sprite = engine::Sprite::Create(tex, {0, 0, static_cast<float>(n), static_cast<float>(n)},
                                         {0.5f, 0.5f}, 12.5f);
    sprite->SetName("PatternTile");
    return sprite;
}

}  // namespace content::colouring
