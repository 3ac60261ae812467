#include "engine/render/detail/ScaledCopies.h"

#include <algorithm>

namespace engine::detail {

namespace {
size_t BytesOf(int w, int h) {
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}
}  // namespace

SDL_Texture* ScaledCopies::Get(SDL_Renderer* device, SDL_Texture* picture, const SDL_Rect& src,
                               int width, int height) {
    ApplyForgotten();
    for (Copy& c : _copies)
        if (c.picture == picture && c.width == width && c.height == height && c.src.x == src.x &&
            c.src.y == src.y && c.src.w == src.w && c.src.h == src.h) {
            c.lastUse = _frame;
            return c.texture;
        }
    const size_t need = BytesOf(width, height);
    if (width <= 0 || height <= 0 || need > BudgetBytes) return nullptr;
    // Room first: the copies used longest ago go.
    while (_bytes + need > BudgetBytes && !_copies.empty()) {
        const auto oldest =
            std::min_element(_copies.begin(), _copies.end(),
                             [](const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; });
        Drop(static_cast<size_t>(oldest - _copies.begin()));
    }
    SDL_Texture* t =
        SDL_CreateTexture(device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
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
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_RenderCopy(device, picture, &src, nullptr);
    SDL_SetTextureBlendMode(picture, blend);
    SDL_SetTextureColorMod(picture, r, g, b);
    SDL_SetTextureAlphaMod(picture, a);
    SDL_SetRenderTarget(device, previous);
    if (clipped) SDL_RenderSetClipRect(device, &clip);
    _copies.push_back({picture, src, width, height, t, _frame});
    _bytes += need;
    return t;
}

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
    for (size_t i = _copies.size(); i-- > 0;)
        if (std::find(gone.begin(), gone.end(), _copies[i].picture) != gone.end()) Drop(i);
}

void ScaledCopies::Drop(size_t i) {
    SDL_DestroyTexture(_copies[i].texture);
    _bytes -= BytesOf(_copies[i].width, _copies[i].height);
    _copies[i] = _copies.back();
    _copies.pop_back();
}

void ScaledCopies::EndFrame() {
    ApplyForgotten();
    ++_frame;
    for (size_t i = _copies.size(); i-- > 0;)
        if (_copies[i].lastUse + KeepFrames < _frame) Drop(i);
}

void ScaledCopies::Clear() {
    {
        std::lock_guard<std::mutex> hold(_lock);
        _forgotten.clear();
    }
    while (!_copies.empty()) Drop(_copies.size() - 1);
}

ScaledCopies& SharedScaledCopies() {
    static auto* copies = new ScaledCopies;
    return *copies;
}

}  // namespace engine::detail
