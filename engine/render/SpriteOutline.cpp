/*
 * Turns the alpha of a pixel grid into closed polygons. Pixels are thresholded into a bordered
 * mask, its borders are walked into corner loops, loops that touch themselves are split, and each
 * remaining loop is filtered by area and simplified. All of that works in grid pixels; only Trace
 * converts the result to the sprite's local units, which Mesh then triangulates. Nothing is kept
 * between calls.
 */
#include "engine/render/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Outline = std::vector<Vector2>;

// Solid pixels with a border of empty ones: pixel (x, y) of the grid is
// cell (x + 1, y + 1), so every neighbour lookup stays inside.
struct Mask {
    int w = 0, h = 0;  // of the grid, without the border
    std::vector<uint8_t> cells;
    // One extra cell on each side: a 3 x 2 grid gets 5 x 4 = 20 cells, all empty at first.
    Mask(int width, int height)
        : w(width), h(height), cells(static_cast<size_t>(width + 2) * (height + 2), 0) {}
    uint8_t& at(int x, int y) { return cells[static_cast<size_t>(y + 1) * (w + 2) + (x + 1)]; }
    bool solid(int x, int y) const {
        return cells[static_cast<size_t>(y + 1) * (w + 2) + (x + 1)] != 0;
    }
};

// Directions of border edges: 0 +x, 1 +y, 2 -x, 3 -y; the solid side is on the left.
constexpr int DX[4] = {1, 0, -1, 0};
// The order matters to the walk: (dir + 1) % 4 is a left turn and (dir + 3) % 4 a right turn.
constexpr int DY[4] = {0, 1, 0, -1};

// The corner loops around the solid pixels, corners only where the border
// turns. At a corner where two solid pixels meet diagonally the walk turns
// left, keeping them apart.
std::vector<std::vector<Vector2>> FollowBorders(const Mask& m) {
    std::vector<std::vector<Vector2>> loops;
    std::vector<uint8_t> visited(static_cast<size_t>(m.w) * m.h, 0);  // bottom edges walked
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            // A walk starts on the bottom edge of a solid pixel with an empty one below, unless an
            // earlier walk used that edge. Every closed border has such an edge; for a hole it
            // lies under the solid pixels above it.
            if (!m.solid(x, y) || m.solid(x, y - 1) || visited[static_cast<size_t>(y) * m.w + x])
                continue;
            std::vector<Vector2> loop;
            int cx = x, cy = y, dir = 0;
            // Each of the (w + 1) * (h + 1) grid corners can be left in four directions, so no
            // border has more steps than this.
            const long limit = 4L * (m.w + 1) * (m.h + 1);
            for (long step = 0; step < limit; ++step) {
                // Only edges walked in +x are marked, since only they can start a loop; the solid
                // pixel above such an edge is (cx, cy).
                if (dir == 0) visited[static_cast<size_t>(cy) * m.w + cx] = 1;
                cx += DX[dir];
                cy += DY[dir];
                // The four pixels around the corner just reached: top or bottom, left or right.
                bool tl = m.solid(cx - 1, cy), tr = m.solid(cx, cy);
                bool bl = m.solid(cx - 1, cy - 1), br = m.solid(cx, cy - 1);
                // An exit is open where the pixel on its left is solid and the one on its right is
                // empty. For a lone pixel at (0, 0), the walk reaches (1, 0) with only tl solid,
                // so only +y is open.
                bool out[4] = {tr && !br, tl && !tr, bl && !tl, br && !bl};
                int left = (dir + 1) % 4;
                int next = out[left]            ? left
                           : out[dir]           ? dir
                           : out[(dir + 3) % 4] ? (dir + 3) % 4
                                                : -1;
                if (next < 0) break;  // cannot happen on a consistent border
                // The starting corner is added last, when the walk returns to it: a lone pixel
                // gives (1,0), (1,1), (0,1), (0,0).
                if (next != dir) loop.push_back({static_cast<float>(cx), static_cast<float>(cy)});
                dir = next;
                // The direction must match too, because a border may pass its starting corner a
                // second time on the way to another part.
                if (cx == x && cy == y && dir == 0) break;
            }
            if (loop.size() >= 4) loops.push_back(std::move(loop));
        }
    }
    return loops;
}

// Packs x into the high and y into the low 32 bits. The casts to int lose nothing, as border
// corners have whole-number coordinates.
uint64_t PointKey(Vector2 p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int>(p.x))) << 32) |
           static_cast<uint32_t>(static_cast<int>(p.y));
}

// A loop that passes a corner twice (a solid ring pinched to one point)
// becomes two loops, each simple; the shared corners are returned as pinned.
void SplitPinches(std::vector<Vector2> loop, std::vector<std::vector<Vector2>>& out,
                  std::vector<std::vector<bool>>& pinned) {
    // Holds the path not yet cut off. When a corner comes up again, everything since its first
    // visit is a closed loop of its own: A B C D B E gives B C D, and A B E stays, with B pinned
    // in both.
    std::vector<Vector2> stack;
    std::vector<bool> pin;
    std::unordered_map<uint64_t, size_t> where;  // corner -> index in stack
    for (Vector2 p : loop) {
        auto it = where.find(PointKey(p));
        if (it == where.end()) {
            where[PointKey(p)] = stack.size();
            stack.push_back(p);
            pin.push_back(false);
            continue;
        }
        size_t from = it->second;
        std::vector<Vector2> sub(stack.begin() + static_cast<long>(from), stack.end());
        std::vector<bool> subPin(pin.begin() + static_cast<long>(from), pin.end());
        subPin[0] = true;
        // The removed corners must leave the map, or their indices would point past the shortened
        // stack or at other corners. The shared corner keeps its entry.
        for (size_t k = from + 1; k < stack.size(); ++k) where.erase(PointKey(stack[k]));
        stack.resize(from + 1);
        pin.resize(from + 1);
        pin[from] = true;
        if (sub.size() >= 3) {
            out.push_back(std::move(sub));
            pinned.push_back(std::move(subPin));
        }
    }
    if (stack.size() >= 3) {
        out.push_back(std::move(stack));
        pinned.push_back(std::move(pin));
    }
}

// Clamping t measures to the nearer end when p lies beyond the segment: for p (5, 4) and a segment
// from (0, 0) to (2, 0), t is 2.5, clamped to 1, and the distance is 5. A segment of no length
// measures to a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = Vector2::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Douglas-Peucker on a closed loop; pinned points always stay.
std::vector<Vector2> Simplify(const std::vector<Vector2>& loop, const std::vector<bool>& pinned,
                              float tolerance) {
    size_t n = loop.size();
    if (tolerance <= 0 || n < 4) return loop;
    std::vector<bool> keep(pinned);
    keep.resize(n, false);
    std::vector<size_t> anchors;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) anchors.push_back(i);
    // A closed loop has no ends to start from, so corner 0 and the corner farthest from it serve
    // as ends, and both stay in the result.
    if (anchors.empty()) {
        size_t far = 0;
        float best = -1;
        for (size_t i = 1; i < n; ++i)
            if (float d = Vector2::Distance(loop[0], loop[i]); d > best) best = d, far = i;
        anchors = {0, far};
    }
    if (anchors.size() == 1) {
        // One pinned corner is not enough for two spans; the farthest corner from it joins.
        // Sorting restores loop order, which the spans below rely on.
        size_t a = anchors[0], far = a;
        float best = -1;
        for (size_t i = 0; i < n; ++i)
            if (float d = Vector2::Distance(loop[a], loop[i]); d > best) best = d, far = i;
        anchors.push_back(far);
        std::sort(anchors.begin(), anchors.end());
    }
    for (size_t a : anchors) keep[a] = true;
    std::vector<std::pair<size_t, size_t>> work;  // (from, to) as offsets along the loop
    for (size_t k = 0; k < anchors.size(); ++k) {
        size_t from = anchors[k];
        // The last span wraps past the end: with n = 8 and anchors 2 and 6, the spans are 2 to 6
        // and 6 to 10, and offset 10 reads corner 2.
        size_t to = k + 1 < anchors.size() ? anchors[k + 1] : anchors[0] + n;
        work.push_back({from, to});
    }
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        if (to <= from + 1) continue;
        Vector2 a = loop[from % n], b = loop[to % n];
        float worst = -1;
        size_t at = from;
        for (size_t i = from + 1; i < to; ++i)
            if (float d = SegmentDistance(loop[i % n], a, b); d > worst) worst = d, at = i;
        // Every corner between is close enough to the straight line, so all are dropped. Otherwise
        // the farthest one is kept and both halves are checked again.
        if (worst <= tolerance) continue;
        keep[at % n] = true;
        work.push_back({from, at});
        work.push_back({at, to});
    }
    std::vector<Vector2> out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(loop[i]);
    return out;
}

std::vector<std::vector<Vector2>> TraceMask(const Mask& m, const OutlineSettings& s) {
    std::vector<std::vector<Vector2>> loops, result;
    std::vector<std::vector<bool>> pinned;
    for (auto& loop : FollowBorders(m)) SplitPinches(std::move(loop), loops, pinned);
    float minArea = std::max(0.0f, s.minArea);
    for (size_t i = 0; i < loops.size(); ++i) {
        // The sign tells the kinds apart: outer borders are positive, holes negative. A 2 x 2 hole
        // has area -4 and passes a minArea of 4, while three joined pixels do not.
        float area = Triangulation::SignedArea(loops[i]);
        if (std::fabs(area) < minArea || std::fabs(area) == 0) continue;
        if (area < 0 && !s.holes) continue;
        // Simplifying may fold a narrow part over itself: then try finer, and
        // at worst keep the pixel border, which is always simple.
        std::vector<Vector2> simple = loops[i];
        // From a tolerance of 1 the tries are 1, 0.5 and 0.25. A tolerance of 0.2 or less skips
        // the loop and keeps the pixel border.
        for (float tol = s.tolerance; tol > 0.2f; tol *= 0.5f) {
            std::vector<Vector2> candidate = Simplify(loops[i], pinned[i], tol);
            // A candidate must still enclose an area, not cross itself, and wind the same way as
            // the border it replaces.
            if (candidate.size() >= 3 && Triangulation::IsSimple(candidate) &&
                (Triangulation::SignedArea(candidate) > 0) == (area > 0)) {
                simple = std::move(candidate);
                break;
            }
        }
        // Cutting corners can shrink a loop below the limit it passed before.
        if (std::fabs(Triangulation::SignedArea(simple)) < minArea) continue;
        result.push_back(std::move(simple));
    }
    return result;
}

// Rounds to the 0-255 scale: 0.5 becomes 128, and as callers test with >, alpha 129 is the first
// solid value. At 1 no pixel is solid.
uint8_t Threshold(float alpha) {
    return static_cast<uint8_t>(std::clamp(std::lround(alpha * 255.0f), 0L, 255L));
}

}  // namespace

std::vector<std::vector<Vector2>> SpriteOutline::TracePixels(const std::vector<Color32>& pixels,
                                                             int width, int height,
                                                             const OutlineSettings& settings) {
    // The product is taken in size_t, so large sizes do not overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    Mask m(width, height);
    uint8_t limit = Threshold(settings.alphaThreshold);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m.at(x, y) = pixels[static_cast<size_t>(y) * width + x].a > limit;
    return TraceMask(m, settings);
}

std::vector<std::vector<Vector2>> SpriteOutline::Trace(const Sprite& sprite,
                                                       const OutlineSettings& settings) {
    const Rect r = sprite.rect();
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int w = static_cast<int>(std::lround(r.width)),
              h = static_cast<int>(std::lround(r.height));
    std::vector<std::vector<Vector2>> loops;
    // Null both for a sprite without a texture and for a texture of another kind; either gets the
    // rectangle below.
    const auto* tex = dynamic_cast<const Texture2D*>(sprite.texture().get());
    if (tex && w > 0 && h > 0) {
        Mask m(w, h);
        uint8_t limit = Threshold(settings.alphaThreshold);
        const std::vector<Color32>& px = tex->GetPixels32();
        const int tw = tex->width(), th = tex->height();
        for (int y = 0; y < h; ++y) {
            int ty = y0 + y;
            // Parts of the rect outside the texture stay empty, as the mask starts out.
            if (ty < 0 || ty >= th) continue;
            for (int x = 0; x < w; ++x) {
                int tx = x0 + x;
                if (tx >= 0 && tx < tw)
                    m.at(x, y) = px[static_cast<size_t>(ty) * tw + tx].a > limit;
            }
        }
        loops = TraceMask(m, settings);
    } else if (w > 0 && h > 0) {
        // Counter-clockwise and in grid pixels like traced loops, so the conversion below suits
        // both.
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        loops = {{{0, 0}, {fw, 0}, {fw, fh}, {0, fh}}};
    }
    const Vector2 pivot = sprite.pivotPixels();
    // With pivot (32, 32) and 100 pixels per unit, corner (64, 64) becomes (0.32, 0.32). The
    // fallback of 100 keeps the division valid.
    const float ppu = sprite.pixelsPerUnit() > 0 ? sprite.pixelsPerUnit() : 100.0f;
    for (auto& loop : loops)
        for (Vector2& p : loop) p = (p - pivot) / ppu;
    return loops;
}

// Outer borders and holes go in together, so that the holes can be left open.
OutlineMesh SpriteOutline::Mesh(const Sprite& sprite, const OutlineSettings& settings) {
    return Triangulation::Triangulate(Trace(sprite, settings));
}

// Goes from local units back to pixels, adds the rect's origin and divides by the texture's size,
// giving one result per point in the same order. With 100 pixels per unit, pivot x 32, rect x 64
// and a width of 256, x = 0.32 gives u = 0.5.
std::vector<Vector2> SpriteOutline::TextureCoordinates(const Sprite& sprite,
                                                       const std::vector<Vector2>& localPoints) {
    std::vector<Vector2> uv;
    uv.reserve(localPoints.size());
    const Rect r = sprite.rect();
    const float tw = sprite.texture() ? static_cast<float>(sprite.texture()->width()) : 1.0f;
    const float th = sprite.texture() ? static_cast<float>(sprite.texture()->height()) : 1.0f;
    const Vector2 pivot = sprite.pivotPixels();
    for (Vector2 p : localPoints) {
        Vector2 px = p * sprite.pixelsPerUnit() + pivot;
        uv.push_back({(r.x + px.x) / tw, (r.y + px.y) / th});
    }
    return uv;
}

}  // namespace engine
