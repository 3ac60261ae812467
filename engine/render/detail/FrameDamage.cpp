#include "engine/render/detail/FrameDamage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/detail/RenderCommands.h"
#include "engine/render/detail/RenderDevice.h"

namespace engine::detail {

int Damage::area() const {
    int a = 0;
    for (const SDL_Rect& r : rects) a += r.w * r.h;
    return a;
}

namespace {
// FNV-1a over bytes, and a mix of whole values into a key.
uint64_t HashBytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
    return HashBytes(h, &v, sizeof(T));
}
constexpr uint64_t Seed = 1469598103934665603ull;

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// The pixels vertices can touch: their box widened by a pixel each way
// (filtering and rounding reach a pixel past the exact edges).
SDL_Rect BoxOf(const SDL_Vertex* const* v, int n) {
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i]->position.x);
        x1 = std::max(x1, v[i]->position.x);
        y0 = std::min(y0, v[i]->position.y);
        y1 = std::max(y1, v[i]->position.y);
    }
    // Far outside the screen (or not a number): clamp before converting.
    auto lo = [](float f) { return static_cast<int>(std::floor(std::clamp(f, -1e6f, 1e6f))) - 1; };
    auto hi = [](float f) { return static_cast<int>(std::ceil(std::clamp(f, -1e6f, 1e6f))) + 1; };
    const int l = lo(x0), t = lo(y0);
    return SDL_Rect{l, t, hi(x1) - l, hi(y1) - t};
}

// Where a part of a triangle's texture (normalised texture coordinates) is
// drawn: the box round the part's corners carried by the triangle's affine
// map from texture to screen, widened by two pixels (filtering reaches a
// texel past the part, and rounding a pixel past that). False when the
// triangle maps no area of the texture one to one, or samples outside it
// (where a device may repeat or clamp the texture).
bool PartOnScreen(const SDL_Vertex* a, const SDL_Vertex* b, const SDL_Vertex* c,
                  const SDL_FRect& part, SDL_Rect& out) {
    for (const SDL_Vertex* v : {a, b, c})
        if (!(v->tex_coord.x >= -1e-4f && v->tex_coord.x <= 1.0001f && v->tex_coord.y >= -1e-4f &&
              v->tex_coord.y <= 1.0001f))
            return false;
    const double ux = b->tex_coord.x - a->tex_coord.x, uy = b->tex_coord.y - a->tex_coord.y;
    const double vx = c->tex_coord.x - a->tex_coord.x, vy = c->tex_coord.y - a->tex_coord.y;
    const double det = ux * vy - uy * vx;
    if (!(std::abs(det) > 1e-12)) return false;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (int corner = 0; corner < 4; ++corner) {
        const double tx = (corner & 1 ? part.x + part.w : part.x) - a->tex_coord.x;
        const double ty = (corner & 2 ? part.y + part.h : part.y) - a->tex_coord.y;
        const double s = (tx * vy - ty * vx) / det, t = (ux * ty - uy * tx) / det;
        const double x = a->position.x + s * (b->position.x - a->position.x) +
                         t * (c->position.x - a->position.x);
        const double y = a->position.y + s * (b->position.y - a->position.y) +
                         t * (c->position.y - a->position.y);
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    auto lo = [](double f) { return static_cast<int>(std::floor(std::clamp(f, -1e6, 1e6))) - 2; };
    auto hi = [](double f) { return static_cast<int>(std::ceil(std::clamp(f, -1e6, 1e6))) + 2; };
    out = SDL_Rect{lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
    return true;
}

// Marks the tiles a box covers.
struct TileGrid {
    int cols = 0, rows = 0;
    std::vector<unsigned char> on;
    void Reset(int w, int h) {
        cols = (w + FrameDamage::Tile - 1) / FrameDamage::Tile;
        rows = (h + FrameDamage::Tile - 1) / FrameDamage::Tile;
        on.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    }
    void Mark(const SDL_Rect& r) {
        const int c0 = std::max(0, r.x / FrameDamage::Tile);
        const int r0 = std::max(0, r.y / FrameDamage::Tile);
        const int c1 = std::min(cols - 1, (r.x + r.w - 1) / FrameDamage::Tile);
        const int r1 = std::min(rows - 1, (r.y + r.h - 1) / FrameDamage::Tile);
        for (int y = r0; y <= r1; ++y)
            std::fill_n(on.begin() + static_cast<std::ptrdiff_t>(y * cols + c0),
                        std::max(0, c1 - c0 + 1), 1);
    }
};
int Area(const SDL_Rect& r) {
    return r.w * r.h;
}

// Joins rectangles until at most MaxRects are left: each time the pair whose
// bounding box adds the least area, and whatever that box then overlaps
// (the rectangles stay disjoint, so no pixel is redrawn twice in a frame).
void MergeDown(std::vector<SDL_Rect>& rects) {
    while (static_cast<int>(rects.size()) > FrameDamage::MaxRects) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects[i], &rects[j], &u);
                const long extra = static_cast<long>(Area(u)) - Area(rects[i]) - Area(rects[j]);
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        SDL_Rect u;
        SDL_UnionRect(&rects[bi], &rects[bj], &u);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
        // Whatever the new box overlaps joins it, until nothing does.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < rects.size(); ++k)
                if (SDL_HasIntersection(&u, &rects[k])) {
                    SDL_UnionRect(&u, &rects[k], &u);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
                    grew = true;
                    break;
                }
        }
        rects.push_back(u);
    }
}
}  // namespace

Damage FrameDamage::Compare(const std::vector<unsigned char>& commands, SDL_Texture* screen,
                            int width, int height, VersionOf version, ChangesOf changes) {
    ++_frames;
    Damage d;
    const SDL_Rect bounds{0, 0, width, height};

    // Other targets first: a key of each one's commands this frame (with
    // the versions of what they sample), and whether it starts by clearing.
    struct TargetKey {
        uint64_t key = Seed;
        bool cleared = false;
        bool drawn = false;
    };
    std::unordered_map<SDL_Texture*, TargetKey> targets;
    bool unknownWork = false;
    std::vector<SDL_Texture*> screenReads;  // what work drawing into the screen reads
    {
        const unsigned char* p = commands.data();
        const unsigned char* end = p + commands.size();
        SDL_Texture* target = nullptr;
        while (p < end) {
            const unsigned char* start = p;
            const Op code = Take<Op>(p);
            switch (code) {
                case Op::Target:
                    target = Take<SDL_Texture*>(p);
                    break;
                case Op::Clip:
                    p += sizeof(SDL_Rect);
                    break;
                case Op::NoClip:
                    break;
                case Op::Clear:
                    p += sizeof(SDL_Color);
                    break;
                case Op::Geometry: {
                    auto* texture = Take<SDL_Texture*>(p);
                    p += sizeof(SDL_BlendMode);
                    const int nv = Take<int>(p), ni = Take<int>(p);
                    p += sizeof(SDL_Vertex) * static_cast<size_t>(nv) +
                         sizeof(int) * static_cast<size_t>(ni);
                    if (target != screen && texture) {
                        TargetKey& k = targets[target];
                        k.key = Mix(k.key, version(texture));
                        // Another target drawn earlier in the frame: what it holds by now.
                        if (auto it = targets.find(texture); it != targets.end())
                            k.key = Mix(k.key, it->second.key);
                    }
                    break;
                }
                case Op::Work: {
                    p += sizeof(uint64_t);
                    const auto effect = Take<WorkEffect>(p);
                    if (!effect.into) {
                        unknownWork = true;
                    } else if (effect.into == screen) {
                        for (SDL_Texture* t : effect.reads)
                            if (t) screenReads.push_back(t);
                    } else {
                        // What it draws there no key shows: that target counts as changed.
                        TargetKey& k = targets[effect.into];
                        k.key = Mix(k.key, _frames);
                        k.drawn = true;
                    }
                    break;
                }
            }
            if (target != screen && code != Op::Target && code != Op::Work) {
                TargetKey& k = targets[target];
                // A target cleared before anything else is drawn holds only this frame's drawing.
                if (!k.drawn && code != Op::Clip && code != Op::NoClip) {
                    k.cleared = code == Op::Clear;
                    k.drawn = true;
                }
                k.key = HashBytes(k.key, start, static_cast<size_t>(p - start));
            }
        }
    }
    d.offscreenTargets = !targets.empty();
    std::unordered_map<SDL_Texture*, uint64_t> changedSalt;  // target -> salt of its keys
    for (auto& [t, k] : targets) {
        k.key = Mix(k.key, version(t));
        auto it = _lastTargets.find(t);
        if (!k.cleared || it == _lastTargets.end() || it->second != k.key) changedSalt[t] = _frames;
    }

    // Targets of the screen's size that only work drawing into the screen
    // reads, pixel for pixel (the layers of masked drawing), cleared before
    // they are drawn: their drawing counts as the screen's, so that what
    // changes in them damages only where it changed.
    std::vector<SDL_Texture*> layers;
    for (SDL_Texture* t : screenReads) {
        const auto it = targets.find(t);
        int tw = 0, th = 0;
        if (it != targets.end() && it->second.cleared &&
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0 && tw == width && th == height &&
            std::find(layers.begin(), layers.end(), t) == layers.end())
            layers.push_back(t);
    }
    auto isLayer = [&](SDL_Texture* t) {
        return std::find(layers.begin(), layers.end(), t) != layers.end();
    };
    auto salt = [&](SDL_Texture* t) -> uint64_t {
        if (isLayer(t)) return 0;  // its drawing is compared primitive by primitive
        const auto it = changedSalt.find(t);
        return it == changedSalt.end() ? 0 : it->second;
    };

    // The textures the screen samples: the version their primitives' keys
    // carry, and, when only parts of one changed since the last frame, those
    // parts (normalised texture coordinates) to damage where they are drawn.
    struct Sampled {
        uint64_t keyVersion = 0;
        bool inParts = false;
        std::vector<SDL_FRect> parts;
    };
    std::unordered_map<SDL_Texture*, Sampled> sampled;
    std::unordered_map<SDL_Texture*, Seen> seen;
    static std::vector<SDL_Rect> changedRects;
    auto sample = [&](SDL_Texture* t) -> const Sampled& {
        if (auto it = sampled.find(t); it != sampled.end()) return it->second;
        Sampled& s = sampled[t];
        const uint64_t now = version(t);
        s.keyVersion = now;
        if (auto last = _seen.find(t); last != _seen.end()) {
            int tw = 0, th = 0;
            if (last->second.version == now) {
                s.keyVersion = last->second.keyVersion;
            } else if (changes && changes(t, last->second.version, changedRects) &&
                       SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
                s.keyVersion = last->second.keyVersion;
                s.inParts = true;
                for (const SDL_Rect& r : changedRects)
                    s.parts.push_back({static_cast<float>(r.x - 2) / static_cast<float>(tw),
                                       static_cast<float>(r.y - 2) / static_cast<float>(th),
                                       static_cast<float>(r.w + 4) / static_cast<float>(tw),
                                       static_cast<float>(r.h + 4) / static_cast<float>(th)});
            }
        }
        seen[t] = {now, s.keyVersion};
        return s;
    };
    std::vector<SDL_Rect> partDamage;  // where changed parts of textures are drawn

    // The screen's primitives.
    std::vector<Prim> prims;
    prims.reserve(_last.size() + 16);
    {
        const unsigned char* p = commands.data();
        const unsigned char* end = p + commands.size();
        SDL_Texture* target = nullptr;
        bool clipOn = false;
        bool drawn = false;  // the current target is the screen or one of its layers
        SDL_Rect clip{};
        static std::vector<SDL_Vertex> v;
        static std::vector<int> idx;
        while (p < end) {
            switch (Take<Op>(p)) {
                case Op::Target:
                    target = Take<SDL_Texture*>(p);
                    clipOn = false;  // SDL drops the clip rectangle with a new target
                    drawn = target == screen || isLayer(target);
                    break;
                case Op::Clip:
                    clip = Take<SDL_Rect>(p);
                    clipOn = true;
                    break;
                case Op::NoClip:
                    clipOn = false;
                    break;
                case Op::Clear: {
                    const auto colour = Take<SDL_Color>(p);
                    // A clear fills the whole target, clip or not.
                    if (drawn) prims.push_back({bounds, Mix(Mix(Mix(Seed, 'C'), colour), target)});
                    break;
                }
                case Op::Geometry: {
                    const auto [texture, blend] = TakeGeometry(p, v, idx);
                    const int ni = static_cast<int>(idx.size());
                    if (!drawn) break;
                    uint64_t base = Mix(Mix(Mix(Mix(Seed, texture), blend), clipOn), target);
                    if (clipOn) base = Mix(base, clip);
                    const Sampled* from = texture ? &sample(texture) : nullptr;
                    if (texture) base = Mix(Mix(base, from->keyVersion), salt(texture));
                    const bool inParts = from && from->inParts && !from->parts.empty();
                    // One primitive per quad (two triangles on a diagonal) or triangle,
                    // as the device draws them.
                    for (int t = 0; t + 2 < ni; t += 3) {
                        const SDL_Vertex* q[4] = {&v[static_cast<size_t>(idx[t])],
                                                  &v[static_cast<size_t>(idx[t + 1])],
                                                  &v[static_cast<size_t>(idx[t + 2])], nullptr};
                        int n = 3;
                        if (t + 5 < ni && idx[t + 3] == idx[t] && idx[t + 4] == idx[t + 2]) {
                            q[3] = &v[static_cast<size_t>(idx[t + 5])];
                            n = 4;
                        }
                        SDL_Rect box = BoxOf(q, n);
                        if (clipOn && !Intersect(box, clip, box)) {
                            t += n == 4 ? 3 : 0;
                            continue;
                        }
                        if (!Intersect(box, bounds, box)) {
                            t += n == 4 ? 3 : 0;
                            continue;
                        }
                        uint64_t key = Mix(base, n);
                        for (int i = 0; i < n; ++i) key = HashBytes(key, q[i], sizeof(SDL_Vertex));
                        prims.push_back({box, key});
                        if (inParts)
                            for (const SDL_FRect& part : from->parts) {
                                // A quad is its two triangles; each maps the texture its own way.
                                SDL_Rect on, second;
                                bool known = PartOnScreen(q[0], q[1], q[2], part, on);
                                if (known && n == 4) {
                                    known = PartOnScreen(q[0], q[2], q[3], part, second);
                                    if (known) SDL_UnionRect(&on, &second, &on);
                                }
                                if (!known) on = box;
                                if (Intersect(on, box, on)) partDamage.push_back(on);
                            }
                        if (n == 4) t += 3;
                    }
                    break;
                }
                case Op::Work: {
                    Take<uint64_t>(p);
                    const auto effect = Take<WorkEffect>(p);
                    if (effect.into != screen) break;
                    SDL_Rect box;
                    if (!Intersect(effect.area, bounds, box)) break;
                    uint64_t k = Mix(Mix(Seed, 'W'), effect.pixelKey);
                    for (SDL_Texture* t : effect.reads)
                        if (t) k = Mix(Mix(k, version(t)), salt(t));
                    prims.push_back({box, k});
                    break;
                }
            }
        }
    }

    const bool comparable =
        _haveLast && _screen == screen && _width == width && _height == height && !unknownWork;
    if (comparable) {
        // Match in order: each primitive of this frame with the first equal
        // one of the last frame after the previous match.
        std::unordered_map<uint64_t, std::vector<int>> where;
        where.reserve(_last.size());
        for (int i = 0; i < static_cast<int>(_last.size()); ++i)
            where[_last[static_cast<size_t>(i)].key].push_back(i);
        std::unordered_map<uint64_t, size_t> cursor;
        std::vector<unsigned char> oldMatched(_last.size(), 0);
        TileGrid grid;
        grid.Reset(width, height);
        int previous = -1;
        bool any = false;
        for (const Prim& n : prims) {
            bool matched = false;
            if (auto it = where.find(n.key); it != where.end()) {
                size_t& c = cursor[n.key];
                const std::vector<int>& list = it->second;
                while (c < list.size() && list[c] <= previous) ++c;
                if (c < list.size()) {
                    previous = list[c];
                    oldMatched[static_cast<size_t>(previous)] = 1;
                    ++c;
                    matched = true;
                }
            }
            if (!matched) {
                grid.Mark(n.box);
                any = true;
            }
        }
        for (size_t i = 0; i < _last.size(); ++i)
            if (!oldMatched[i]) {
                grid.Mark(_last[i].box);
                any = true;
            }
        for (const SDL_Rect& r : partDamage) {
            grid.Mark(r);
            any = true;
        }
        d.full = false;
        if (any) {
            // Runs of tiles along each row, then runs with the same ends in
            // rows one under the other joined into one rectangle.
            struct Run {
                int c0, c1, r0, r1;
            };
            std::vector<Run> done, open, next;
            for (int r = 0; r < grid.rows; ++r) {
                next.clear();
                for (int c = 0; c < grid.cols;) {
                    if (!grid.on[static_cast<size_t>(r * grid.cols + c)]) {
                        ++c;
                        continue;
                    }
                    int e = c;
                    while (e + 1 < grid.cols && grid.on[static_cast<size_t>(r * grid.cols + e + 1)])
                        ++e;
                    auto it = std::find_if(open.begin(), open.end(), [&](const Run& o) {
                        return o.c0 == c && o.c1 == e && o.r1 == r - 1;
                    });
                    if (it != open.end()) {
                        Run run = *it;
                        run.r1 = r;
                        next.push_back(run);
                        open.erase(it);
                    } else {
                        next.push_back({c, e, r, r});
                    }
                    c = e + 1;
                }
                done.insert(done.end(), open.begin(), open.end());
                open.swap(next);
            }
            done.insert(done.end(), open.begin(), open.end());
            for (const Run& run : done) {
                SDL_Rect rect{run.c0 * Tile, run.r0 * Tile, (run.c1 - run.c0 + 1) * Tile,
                              (run.r1 - run.r0 + 1) * Tile};
                if (Intersect(rect, bounds, rect)) d.rects.push_back(rect);
            }
            MergeDown(d.rects);
            if (d.area() > FullShare * width * height) {
                d.full = true;
                d.rects.clear();
            }
        }
    }
    _last.swap(prims);
    _seen.swap(seen);
    _lastTargets.clear();
    for (const auto& [t, k] : targets) _lastTargets[t] = k.key;
    _haveLast = true;
    _screen = screen;
    _width = width;
    _height = height;
    return d;
}

}  // namespace engine::detail
