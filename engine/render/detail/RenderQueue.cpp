/*
 * Keeps two program-wide lists of raw pointers, world drawables and sprite masks, which callers
 * read by reference. Nothing here owns the objects, so each must be unregistered before it dies.
 * Adding or removing while looping over a returned list can invalidate the loop.
 */
#include "engine/render/detail/RenderQueue.h"

#include <algorithm>
#include <unordered_map>

namespace engine::detail {

namespace {
// Holds items[index[d]] == d for each registered drawable, so removal needs no search.
struct Registry {
    std::vector<IWorldDrawable*> items;
    std::unordered_map<IWorldDrawable*, size_t> index;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void RegisterWorldDrawable(IWorldDrawable* d) {
    Registry& r = Reg();
    if (r.index.count(d)) return;
    r.index[d] = r.items.size();
    r.items.push_back(d);
}

void UnregisterWorldDrawable(IWorldDrawable* d) {
    Registry& r = Reg();
    auto it = r.index.find(d);
    if (it == r.index.end()) return;
    size_t i = it->second;
    r.index.erase(it);
    IWorldDrawable* last = r.items.back();
    r.items.pop_back();
    // The last item fills the gap: removing A from A, B, C leaves C, B with index[C] 0.
    if (last != d) {
        r.items[i] = last;
        r.index[last] = i;
    }
}

const std::vector<IWorldDrawable*>& WorldDrawables() {
    return Reg().items;
}

namespace {
std::vector<const SpriteMask*>& Masks() {
    static std::vector<const SpriteMask*> masks;
    return masks;
}
}  // namespace

void RegisterSpriteMask(const SpriteMask* m) {
    auto& all = Masks();
    if (std::find(all.begin(), all.end(), m) == all.end()) all.push_back(m);
}

void UnregisterSpriteMask(const SpriteMask* m) {
    auto& all = Masks();
    all.erase(std::remove(all.begin(), all.end(), m), all.end());
}

const std::vector<const SpriteMask*>& SpriteMasks() {
    return Masks();
}

}  // namespace engine::detail
