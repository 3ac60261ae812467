/*
 * Keeps copies of picture parts, already scaled and tinted, as SDL target textures within a byte
 * budget. Get returns a matching copy or renders a new one, and DrawSized puts it on the current
 * target. Once a copy is used in a later frame than the one that made it, FindOpaque looks for a
 * solid rectangle in it, which DrawSized can then draw without blending. EndFrame advances the
 * frame count and drops copies by age. Forget only queues a picture; its copies go at the next Get
 * or EndFrame.
 */
#include "engine/render/detail/ScaledCopies.h"

#include <algorithm>

namespace engine::detail {

namespace {
// MakeRoom, Get and Drop must count alike, or _bytes drifts away from what the copies hold.
size_t BytesOf(int w, int h) {
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}
}  // namespace

namespace {
bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The largest rectangle of fully opaque pixels that holds the middle column
// around the middle row (pictures are mostly one shape around their middle:
// a disc, a rounded box), from each row's opaque run through the middle
// column. Empty when the middle is not opaque.
SDL_Rect OpaqueMiddle(const std::vector<int>& left, const std::vector<int>& right) {
    const int h = static_cast<int>(left.size()), mid = h / 2;
    if (h == 0 || left[static_cast<size_t>(mid)] < 0) return SDL_Rect{0, 0, 0, 0};
    // The tightest run over the rows from the middle up (or down) to each row.
    auto spans = [&](int dir, std::vector<int>& lo, std::vector<int>& hi) {
        int l = left[static_cast<size_t>(mid)], r = right[static_cast<size_t>(mid)];
        // Stops at the first row whose middle pixel is not opaque. Entry k then holds the run
        // shared by all rows from the middle to k rows away.
        for (int y = mid; y >= 0 && y < h && left[static_cast<size_t>(y)] >= 0; y += dir) {
            l = std::max(l, left[static_cast<size_t>(y)]);
            r = std::min(r, right[static_cast<size_t>(y)]);
            lo.push_back(l);
            hi.push_back(r);
        }
    };
    std::vector<int> upL, upR, downL, downR;
    spans(-1, upL, upR);
    spans(1, downL, downR);
    SDL_Rect best{0, 0, 0, 0};
    long bestArea = 0;
    // Tries each reach of a rows one way and b rows the other; the middle row belongs to both,
    // hence a + b + 1. With left {1, 0, 1} and right {3, 4, 3}, the middle row alone has area 5,
    // and all three rows share columns 1 to 3 for area 9, which wins.
    for (size_t a = 0; a < upL.size(); ++a)
        for (size_t b = 0; b < downL.size(); ++b) {
            const int l = std::max(upL[a], downL[b]), r = std::min(upR[a], downR[b]);
            const long area = static_cast<long>(r - l + 1) * static_cast<long>(a + b + 1);
            if (area > bestArea) {
                bestArea = area;
                best =
                    SDL_Rect{l, mid - static_cast<int>(a), r - l + 1, static_cast<int>(a + b + 1)};
            }
        }
    return best;
}
}  // namespace

bool ScaledCopies::MakeRoom(size_t need, bool spare) {
    // The copies used longest ago go.
    while (_bytes + need > BudgetBytes && !_copies.empty()) {
        const auto oldest =
            std::min_element(_copies.begin(), _copies.end(),
                             [](const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; });
        // If even the oldest copy was used in this frame, all were, and a sparing caller gets a
        // refusal. Without spare such copies go too, so a Sized is valid only until its copy is
        // dropped.
        if (spare && oldest->lastUse == _frame) return false;
        Drop(static_cast<size_t>(oldest - _copies.begin()));
    }
    return true;
}

ScaledCopies::Sized ScaledCopies::Get(SDL_Renderer* device, SDL_Texture* picture,
                                      const SDL_Rect& src, int width, int height, SDL_Color tint,
                                      bool spare) {
    // Must come before the search: copies are matched by pointer, and a new texture may get the
    // address of a destroyed one.
    ApplyForgotten();
    // Opacity is left to DrawSized, so a fading picture keeps using one copy.
    tint.a = 255;
    auto samePart = [&](const Copy& c) {
        return c.picture == picture && c.src.x == src.x && c.src.y == src.y && c.src.w == src.w &&
               c.src.h == src.h;
    };
    for (Copy& c : _copies)
        if (samePart(c) && c.width == width && c.height == height && SameColour(c.tint, tint)) {
            c.lastUse = _frame;
            // Reading pixels back is slow, so the search waits for a later frame; a copy used in
            // one frame only never pays for it.
            if (!c.searched && c.made != _frame) FindOpaque(device, c);
            return c.sized;
        }
    const size_t need = BytesOf(width, height);
    // Rejects a size that could never fit before MakeRoom would empty the cache for it.
    if (width <= 0 || height <= 0 || need > BudgetBytes) return {};
    if (!MakeRoom(need, spare)) return {};
    SDL_Texture* t =
        SDL_CreateTexture(device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return {};
    // Get may be called in the middle of drawing, so the target, the clip and the picture's own
    // modes are saved here and put back below.
    SDL_Texture* previous = SDL_GetRenderTarget(device);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(device) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(device, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(picture, &blend);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(picture, &r, &g, &b);
    SDL_GetTextureAlphaMod(picture, &a);
    SDL_SetRenderTarget(device, t);
    // Without blending the copy takes the source alpha as it is, and nothing of the new texture's
    // undefined contents shows through.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_RenderCopy(device, picture, &src, nullptr);
    SDL_SetTextureBlendMode(picture, blend);
    SDL_SetTextureColorMod(picture, r, g, b);
    SDL_SetTextureAlphaMod(picture, a);
    SDL_SetRenderTarget(device, previous);
    // Set only after the old target is back, since the clip applies to the current target.
    if (clipped) SDL_RenderSetClipRect(device, &clip);
    const Sized sized{t, SDL_Rect{0, 0, 0, 0}};
    // Small copies count as searched from the start, so their pixels are never read back.
    const bool small = width < OpaqueSearchSide || height < OpaqueSearchSide;
    _copies.push_back({picture, src, width, height, tint, sized, _frame, _frame, small});
    _bytes += need;
    return sized;
}

void ScaledCopies::FindOpaque(SDL_Renderer* device, Copy& c) {
    // Set before reading, so a failed read is not repeated at each use.
    c.searched = true;
    SDL_Texture* previous = SDL_GetRenderTarget(device);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(device) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(device, &clip);
    SDL_SetRenderTarget(device, c.sized.texture);
    // Each row's opaque run through the middle column (-1: the row's middle
    // pixel is not opaque), read a band of rows at a time.
    const int w = c.width, h = c.height, mid = w / 2;
    std::vector<int> left(static_cast<size_t>(h), -1), right(static_cast<size_t>(h), -1);
    constexpr int Band = 32;
    // Room for one band only: 100 rows are read as 32, 32, 32 and 4.
    std::vector<Uint8> px(BytesOf(w, std::min(h, Band)));
    bool read = true;
    for (int y0 = 0; y0 < h && read; y0 += Band) {
        const SDL_Rect band{0, y0, w, std::min(Band, h - y0)};
        read = SDL_RenderReadPixels(device, &band, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0;
        for (int y = 0; read && y < band.h; ++y) {
            const Uint8* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
            auto opaque = [&](int x) { return row[static_cast<size_t>(x) * 4 + 3] == 0xff; };
            if (!opaque(mid)) continue;  // RGBA32: bytes r, g, b, a
            int l = mid, r = mid;
            while (l > 0 && opaque(l - 1)) --l;
            while (r + 1 < w && opaque(r + 1)) ++r;
            left[static_cast<size_t>(y0 + y)] = l;
            right[static_cast<size_t>(y0 + y)] = r;
        }
    }
    // After a failed read the rectangle stays empty, and DrawSized blends the whole copy.
    if (read) c.sized.opaque = OpaqueMiddle(left, right);
    SDL_SetRenderTarget(device, previous);
    if (clipped) SDL_RenderSetClipRect(device, &clip);
}

// Makes no SDL call and does not look into the texture, so it needs only the lock, not the
// renderer.
void ScaledCopies::Forget(SDL_Texture* picture) {
    std::lock_guard<std::mutex> hold(_lock);
    _forgotten.push_back(picture);
}

void ScaledCopies::ApplyForgotten() {
    std::vector<SDL_Texture*> gone;
    {
        std::lock_guard<std::mutex> hold(_lock);
        gone.swap(_forgotten);
    }
    if (gone.empty()) return;
    // Runs backwards because Drop fills the gap with the last copy, which has then been checked
    // already.
    for (size_t i = _copies.size(); i-- > 0;)
        if (std::find(gone.begin(), gone.end(), _copies[i].picture) != gone.end()) Drop(i);
}

void ScaledCopies::Drop(size_t i) {
    SDL_DestroyTexture(_copies[i].sized.texture);
    // The size must be read before the last copy overwrites this slot.
    _bytes -= BytesOf(_copies[i].width, _copies[i].height);
    _copies[i] = _copies.back();
    _copies.pop_back();
}

void ScaledCopies::EndFrame() {
    ApplyForgotten();
    ++_frame;
    // A copy drawn in one frame only (a picture growing, shrinking or
    // changing its tint makes one a frame) goes soon; one drawn again stays.
    for (size_t i = _copies.size(); i-- > 0;) {
        const Copy& c = _copies[i];
        const uint64_t keep = c.lastUse == c.made ? OnceFrames : KeepFrames;
        // Adding on the left avoids an unsigned difference that could wrap. With a keep of 2, a
        // copy last used in frame 10 goes when _frame reaches 13.
        if (c.lastUse + keep < _frame) Drop(i);
    }
}

void ScaledCopies::Clear() {
    {
        std::lock_guard<std::mutex> hold(_lock);
        _forgotten.clear();
    }
    while (!_copies.empty()) Drop(_copies.size() - 1);
}

void DrawSized(SDL_Renderer* device, const ScaledCopies::Sized& sized, SDL_BlendMode blend,
               Uint8 alpha, const SDL_Rect& d) {
    const SDL_Rect& o = sized.opaque;
    SDL_SetTextureAlphaMod(sized.texture, alpha);
    // The split pays only where an opaque pixel simply replaces what is below it: plain blending
    // at full alpha.
    if (blend != SDL_BLENDMODE_BLEND || alpha != 255 || o.w <= 0 || o.h <= 0) {
        SDL_SetTextureBlendMode(sized.texture, blend);
        SDL_RenderCopy(device, sized.texture, nullptr, &d);
        return;
    }
    // Parts are drawn unscaled, so d must have the size of the copy. With d 100 x 60 and o at 10,
    // 5 sized 80 x 50, the strips above and below are 100 x 5 and the side ones 10 x 50, covering
    // each pixel once.
    auto part = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const SDL_Rect from{x, y, w, h}, to{d.x + x, d.y + y, w, h};
        SDL_RenderCopy(device, sized.texture, &from, &to);
    };
    SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_NONE);
    part(o.x, o.y, o.w, o.h);
    SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_BLEND);
    part(0, 0, d.w, o.y);                        // above
    part(0, o.y + o.h, d.w, d.h - o.y - o.h);    // below
    part(0, o.y, o.x, o.h);                      // left
    part(o.x + o.w, o.y, d.w - o.x - o.w, o.h);  // right
}

ScaledCopies& SharedScaledCopies() {
    // Never deleted, so no destructor touches SDL textures at program exit; Clear is what frees
    // them.
    static auto* copies = new ScaledCopies;
    return *copies;
}

}  // namespace engine::detail
