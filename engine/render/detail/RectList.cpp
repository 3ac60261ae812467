/*
 * Absorbs whatever boxes a new one meets, then merges the cheapest pair while over the limit;
 * merged boxes re-enter AddRect, so boxes that start apart stay apart.
 */
#include "engine/render/detail/RectList.h"

#include <algorithm>

namespace engine::detail {

namespace {
long AreaOf(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}
SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}
bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    // Inclusive comparisons make touching count: spans 0 to 10 and 10 to 20 meet.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
}  // namespace

void AddRect(std::vector<SDL_Rect>& rects, const SDL_Rect& r, size_t most) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Rect u = r;
    // Whatever the new box meets joins it, until nothing does.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t k = 0; k < rects.size(); ++k)
            if (Meet(u, rects[k])) {
                u = Join(u, rects[k]);
                rects[k] = rects.back();
                rects.pop_back();
                grew = true;
                // The grown box may reach ones already passed, so the scan restarts.
                break;
            }
    }
    rects.push_back(u);
    while (rects.size() > std::max<size_t>(1, most)) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Never negative for boxes apart, so -1 can mean no pair yet; 10x10 boxes at x 0
                // and 30 in one row cost 400 - 200 = 200.
                const long extra =
                    AreaOf(Join(rects[i], rects[j])) - AreaOf(rects[i]) - AreaOf(rects[j]);
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        const SDL_Rect joined = Join(rects[bi], rects[bj]);
        // Later index first: erasing bi would shift bj.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
        // Two boxes left and at most one returns, so the recursion ends.
        AddRect(rects, joined, most);
    }
}

}  // namespace engine::detail
