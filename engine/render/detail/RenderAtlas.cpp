#include "engine/render/detail/RenderAtlas.h"

#include <algorithm>

#include "engine/render/detail/RenderDevice.h"

namespace engine::detail {

namespace {
constexpr int PageSize = 2048;  // width of every page, and the most rows a page grows to
constexpr int FirstRows = 256;
constexpr int MaxPages = 8;
constexpr int MaxSide = 512;  // larger pictures keep a texture of their own
constexpr int Border = 1;

struct Shelf {
    int y = 0, height = 0, x = 0;
};
struct Page {
    SDL_Texture* texture = nullptr;
    int rows = 0;  // height of the texture
    std::vector<Shelf> shelves;
    std::vector<SDL_Rect> free;  // released slots (with borders)
    int nextY = 0;
    int live = 0;
    size_t used = 0;  // pixels of the cells of the pictures it holds
};
// Never destroyed: sprite caches held in other statics release their atlas
// slots while the program exits, after function-local statics of this file
// could already be gone.
std::vector<Page>& Pages() {
    static auto* pages = new std::vector<Page>;
    return *pages;
}
std::vector<SDL_Texture*>& Retired() {
    static auto* retired = new std::vector<SDL_Texture*>;
    return *retired;
}

void Retire(SDL_Texture* t) {
    if (!t) return;
    if (Recording())
        Retired().push_back(t);
    else
        DestroyTexture(t);  // after a frame in flight that may still sample it
}

SDL_Texture* MakePage(SDL_Renderer* device, int rows) {
    // A target, so that a growing page can copy its old pixels on the device.
    SDL_Texture* t =
        SDL_CreateTexture(device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, PageSize, rows);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_Texture* previous = SDL_GetRenderTarget(device);
    SDL_SetRenderTarget(device, t);
    SDL_SetRenderDrawBlendMode(device, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(device, 0, 0, 0, 0);
    SDL_RenderClear(device);
    SDL_SetRenderTarget(device, previous);
    return t;
}

// Makes the page at least `rows` high, its pictures copied to the new texture.
bool Grow(SDL_Renderer* device, Page& p, int rows) {
    int next = std::max(p.rows, FirstRows);
    while (next < rows) next *= 2;
    next = std::min(next, PageSize);
    if (next <= p.rows && p.texture) return true;
    SDL_Texture* t = MakePage(device, next);
    if (!t) return false;
    if (p.texture) {
        // Straight to the device even while a frame is recorded: the pixels
        // must be in place before any command of the frame samples them.
        SDL_Texture* previous = SDL_GetRenderTarget(device);
        SDL_SetRenderTarget(device, t);
        SDL_RenderSetClipRect(device, nullptr);
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect old{0, 0, PageSize, p.rows};
        SDL_RenderCopy(device, p.texture, &old, &old);
        SDL_SetRenderTarget(device, previous);
        Retire(p.texture);
    }
    p.texture = t;
    p.rows = next;
    TouchTexture(t);
    BumpContentSerial();
    return true;
}
bool Place(Page& p, int w, int h, SDL_Rect& out) {
    // A released slot that fits, the smallest first.
    int best = -1;
    for (size_t i = 0; i < p.free.size(); ++i) {
        const SDL_Rect& f = p.free[i];
        if (f.w >= w && f.h >= h &&
            (best < 0 ||
             f.w * f.h < p.free[static_cast<size_t>(best)].w * p.free[static_cast<size_t>(best)].h))
            best = static_cast<int>(i);
    }
    if (best >= 0) {
        out = p.free[static_cast<size_t>(best)];
        p.free.erase(p.free.begin() + best);
        return true;
    }
    // A shelf of about the right height with room left.
    for (Shelf& s : p.shelves) {
        if (h <= s.height && h * 2 >= s.height && s.x + w <= PageSize) {
            out = SDL_Rect{s.x, s.y, w, s.height};
            s.x += w;
            return true;
        }
    }
    if (p.nextY + h > p.rows) return false;
    p.shelves.push_back({p.nextY, h, w});
    out = SDL_Rect{0, p.nextY, w, h};
    p.nextY += h;
    return true;
}
}  // namespace

bool AtlasEligible(const Texture2D& t) {
    return t.width() <= MaxSide && t.height() <= MaxSide &&
           t.filterMode() == FilterMode::Bilinear && t.wrapMode() == TextureWrapMode::Clamp;
}

AtlasSlot AtlasAllocate(SDL_Renderer* device, int width, int height) {
    AtlasSlot slot;
    if (!device) return slot;
    const int w = width + 2 * Border, h = height + 2 * Border;
    auto& pages = Pages();
    for (size_t i = 0; i <= pages.size() && i < MaxPages; ++i) {
        if (i == pages.size()) pages.emplace_back();
        Page& page = pages[i];
        if (!page.texture && !Grow(device, page, h)) return slot;
        SDL_Rect r;
        bool placed = Place(page, w, h, r);
        if (!placed && page.rows < PageSize && page.nextY + h <= PageSize) {
            if (!Grow(device, page, page.nextY + h)) return slot;
            placed = Place(page, w, h, r);
        }
        if (placed) {
            ++pages[i].live;
            pages[i].used += static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
            slot.page = static_cast<int>(i);
            // The picture sits inside its slot's border; a reused slot may be larger.
            slot.rect = SDL_Rect{r.x + Border, r.y + Border, width, height};
            slot.cell = r;
            return slot;
        }
    }
    return slot;
}

void AtlasRelease(const AtlasSlot& slot) {
    auto& pages = Pages();
    if (slot.page < 0 || static_cast<size_t>(slot.page) >= pages.size()) return;
    Page& p = pages[static_cast<size_t>(slot.page)];
    if (--p.live <= 0) {
        // Empty: the memory goes back; the page starts small when used again.
        p.live = 0;
        p.used = 0;
        p.shelves.clear();
        p.free.clear();
        p.nextY = 0;
        Retire(p.texture);
        p.texture = nullptr;
        p.rows = 0;
        return;
    }
    p.used -= std::min(p.used, static_cast<size_t>(slot.cell.w) * static_cast<size_t>(slot.cell.h));
    p.free.push_back(slot.cell);
}

bool AtlasUpload(const AtlasSlot& slot, const Texture2D& t) {
    SDL_Texture* page = AtlasPage(slot.page);
    if (!page) return false;
    const int w = t.width(), h = t.height(), pw = w + 2 * Border, ph = h + 2 * Border;
    static std::vector<Color32> padded;
    padded.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    const std::vector<Color32>& src = t.GetPixels32();
    // Top row first, as the device keeps them; the border repeats the edge.
    for (int y = 0; y < ph; ++y) {
        const int sy = h - 1 - std::clamp(y - Border, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - Border, 0, w - 1);
            padded[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)] =
                src[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
        }
    }
    const SDL_Rect r{slot.rect.x - Border, slot.rect.y - Border, pw, ph};
    return SDL_UpdateTexture(page, &r, padded.data(), pw * 4) == 0;
}

SDL_Texture* AtlasPage(int page) {
    auto& pages = Pages();
    if (page < 0 || static_cast<size_t>(page) >= pages.size()) return nullptr;
    return pages[static_cast<size_t>(page)].texture;
}

SDL_Point AtlasPageSize(int page) {
    auto& pages = Pages();
    if (page < 0 || static_cast<size_t>(page) >= pages.size() ||
        !pages[static_cast<size_t>(page)].texture)
        return SDL_Point{0, 0};
    return SDL_Point{PageSize, pages[static_cast<size_t>(page)].rows};
}

void AtlasReleaseRetired() {
    if (Recording()) return;
    for (SDL_Texture* t : Retired()) DestroyTexture(t);
    Retired().clear();
}

size_t AtlasBytes() {
    size_t bytes = 0;
    for (const Page& p : Pages())
        if (p.texture) bytes += static_cast<size_t>(PageSize) * static_cast<size_t>(p.rows) * 4;
    return bytes;
}

size_t AtlasUsedBytes() {
    size_t bytes = 0;
    for (const Page& p : Pages())
        if (p.texture) bytes += p.used * 4;
    return bytes;
}

void AtlasReset() {
    WaitForDevice();
    for (Page& p : Pages())
        if (p.texture) {
            TouchTexture(p.texture);
            SDL_DestroyTexture(p.texture);
        }
    Pages().clear();
    for (SDL_Texture* t : Retired()) {
        TouchTexture(t);
        SDL_DestroyTexture(t);
    }
    Retired().clear();
}

int AtlasPageCount() {
    return static_cast<int>(Pages().size());
}

}  // namespace engine::detail
