#include "engine/render/detail/RenderAtlas.h"

#include <algorithm>

namespace engine::detail {

namespace {
constexpr int PageSize = 2048;
constexpr int MaxPages = 8;
constexpr int MaxSide = 512;  // larger pictures keep a texture of their own
constexpr int Border = 1;

struct Shelf {
    int y = 0, height = 0, x = 0;
};
struct Page {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    std::vector<SDL_Rect> free;  // released slots (with borders)
    int nextY = 0;
    int live = 0;
};
// Never destroyed: sprite caches held in other statics release their atlas
// slots while the program exits, after function-local statics of this file
// could already be gone.
std::vector<Page>& Pages() {
    static auto* pages = new std::vector<Page>;
    return *pages;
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
    if (p.nextY + h > PageSize) return false;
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
        if (i == pages.size()) {
            Page p;
            p.texture = SDL_CreateTexture(device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          PageSize, PageSize);
            if (!p.texture) return slot;
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
            pages.push_back(std::move(p));
        }
        SDL_Rect r;
        if (Place(pages[i], w, h, r)) {
            ++pages[i].live;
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
        p.live = 0;
        p.shelves.clear();
        p.free.clear();
        p.nextY = 0;
        return;
    }
    p.free.push_back(slot.cell);
}

bool AtlasUpload(const AtlasSlot& slot, const Texture2D& t) {
    SDL_Texture* page = AtlasPage(slot.page);
    if (!page) return false;
    const int w = t.width(), h = t.height(), pw = w + 2 * Border, ph = h + 2 * Border;
    static std::vector<Color32> padded;
    padded.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    const std::vector<Color32>& src = t.GetPixels32();
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - Border, 0, h - 1);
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

int AtlasPageSize() {
    return PageSize;
}

void AtlasReset() {
    for (Page& p : Pages())
        if (p.texture) SDL_DestroyTexture(p.texture);
    Pages().clear();
}

int AtlasPageCount() {
    return static_cast<int>(Pages().size());
}

}  // namespace engine::detail
