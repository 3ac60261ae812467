#include "engine/render/detail/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

namespace {
SDL_Renderer* g_device = nullptr;
uint64_t g_generation = 0;

std::unordered_set<GpuTexture*>& Registry() {
    static std::unordered_set<GpuTexture*> all;
    return all;
}

SDL_ScaleMode ScaleOf(const Texture& t) {
    return t.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}
}  // namespace

GpuTexture::GpuTexture() {
    Registry().insert(this);
}

GpuTexture::~GpuTexture() {
    Release();
    Registry().erase(this);
}

void GpuTexture::Release() {
    const bool live = g_device && device == g_generation;
    if (slot.page >= 0) {
        if (live) AtlasRelease(slot);  // a page's pixels stay; only the handle was borrowed
        slot = {};
    } else if (handle && live) {
        SDL_DestroyTexture(handle);
    }
    handle = nullptr;
    dirty = true;
}

SDL_Renderer* Device() {
    return g_device;
}
uint64_t DeviceGeneration() {
    return g_generation;
}

void ReleaseAllGpuTextures() {
    for (GpuTexture* g : Registry()) g->Release();
    if (g_device) AtlasReset();
}

void SetDevice(SDL_Renderer* renderer) {
    if (renderer == g_device) return;
    ReleaseAllGpuTextures();
    g_device = renderer;
    ++g_generation;
}

RenderCounters& Counters() {
    static RenderCounters c;
    return c;
}

SDL_Texture* Bind(const Texture& texture) {
    if (!g_device) return nullptr;
    GpuTexture& g = texture.gpu();
    if (g.handle && g.device != g_generation) {
        g.handle = nullptr;  // belonged to a device that is gone
        g.dirty = true;
    }
    if (const auto* t2 = dynamic_cast<const Texture2D*>(&texture)) {
        if (g.slot.page >= 0 || (g.handle && (g.width != t2->width() || g.height != t2->height())))
            g.Release();
        if (!g.handle) {
            g.handle = SDL_CreateTexture(g_device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         t2->width(), t2->height());
            if (!g.handle) {
                Debug::LogError(std::string("Texture upload failed for '") + t2->name() +
                                "': " + SDL_GetError());
                return nullptr;
            }
            g.width = t2->width();
            g.height = t2->height();
            g.device = g_generation;
            g.target = false;
            g.dirty = true;
            SDL_SetTextureScaleMode(g.handle, ScaleOf(*t2));
        }
        if (g.dirty) {
            // Rows go up bottom row first; drawing flips v to match (BottomUp).
            SDL_UpdateTexture(g.handle, nullptr, t2->GetPixels32().data(), t2->width() * 4);
            g.dirty = false;
            ++Counters().uploads;
        }
        return g.handle;
    }
    // A render target: made on first use and cleared to transparent.
    if (!g.handle || g.width != texture.width() || g.height != texture.height()) {
        if (g.handle) g.Release();
        g.handle = SDL_CreateTexture(g_device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                     texture.width(), texture.height());
        if (!g.handle) {
            Debug::LogError(std::string("Render target of ") + std::to_string(texture.width()) +
                            "x" + std::to_string(texture.height()) +
                            " could not be made: " + SDL_GetError());
            return nullptr;
        }
        g.width = texture.width();
        g.height = texture.height();
        g.device = g_generation;
        g.target = true;
        g.dirty = false;
        SDL_SetTextureScaleMode(g.handle, ScaleOf(texture));
        SDL_Texture* previous = SDL_GetRenderTarget(g_device);
        SDL_SetRenderTarget(g_device, g.handle);
        SDL_SetRenderDrawBlendMode(g_device, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(g_device, 0, 0, 0, 0);
        SDL_RenderClear(g_device);
        SDL_SetRenderTarget(g_device, previous);
    }
    return g.handle;
}

bool BottomUp(const Texture& texture) {
    return !texture.gpu().target;
}

GpuRegion BindRegion(const Texture& texture) {
    GpuRegion r;
    r.bottomUp = BottomUp(texture);
    if (!g_device) return r;
    const auto* t2 = dynamic_cast<const Texture2D*>(&texture);
    GpuTexture& g = texture.gpu();
    if (g.device != g_generation) {
        g.handle = nullptr;  // belonged to a device that is gone
        g.slot = {};
        g.dirty = true;
    }
    if (t2 && AtlasEligible(*t2) && !g.atlasFull) {
        if (g.slot.page >= 0 && (g.slot.rect.w != t2->width() || g.slot.rect.h != t2->height()))
            g.Release();
        if (g.slot.page < 0 && g.handle) g.Release();  // was a texture of its own
        if (g.slot.page < 0) {
            g.slot = AtlasAllocate(g_device, t2->width(), t2->height());
            g.device = g_generation;
            g.dirty = true;
        }
        if (g.slot.page >= 0) {
            g.handle = AtlasPage(g.slot.page);
            g.width = t2->width();
            g.height = t2->height();
            g.target = false;
            if (g.dirty) {
                if (!AtlasUpload(g.slot, *t2)) return r;
                g.dirty = false;
                ++Counters().uploads;
            }
            const float size = static_cast<float>(AtlasPageSize());
            r.handle = g.handle;
            r.u0 = g.slot.rect.x / size;
            r.v0 = g.slot.rect.y / size;
            r.du = g.slot.rect.w / size;
            r.dv = g.slot.rect.h / size;
            return r;
        }
        g.atlasFull = true;  // the atlas is full: a texture of its own from now on
    }
    r.handle = Bind(texture);
    return r;
}

SDL_BlendMode ToSdl(BlendMode mode) {
    using F = SDL_BlendFactor;
    using O = SDL_BlendOperation;
    switch (mode) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::ReverseSubtract: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_SRC_ALPHA, F::SDL_BLENDFACTOR_ONE,
                O::SDL_BLENDOPERATION_REV_SUBTRACT, F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE,
                O::SDL_BLENDOPERATION_REV_SUBTRACT);
            return m;
        }
        case BlendMode::Subtract: {
            static const SDL_BlendMode m =
                SDL_ComposeCustomBlendMode(F::SDL_BLENDFACTOR_SRC_ALPHA, F::SDL_BLENDFACTOR_ONE,
                                           O::SDL_BLENDOPERATION_SUBTRACT, F::SDL_BLENDFACTOR_ZERO,
                                           F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_ADD);
            return m;
        }
        case BlendMode::Premultiplied: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                O::SDL_BLENDOPERATION_ADD, F::SDL_BLENDFACTOR_ONE,
                F::SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, O::SDL_BLENDOPERATION_ADD);
            return m;
        }
        case BlendMode::Min: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MINIMUM,
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MINIMUM);
            return m;
        }
        case BlendMode::AlphaMask: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ZERO, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_ADD,
                F::SDL_BLENDFACTOR_ZERO, F::SDL_BLENDFACTOR_SRC_ALPHA, O::SDL_BLENDOPERATION_ADD);
            return m;
        }
        case BlendMode::Max: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MAXIMUM,
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MAXIMUM);
            return m;
        }
    }
    return SDL_BLENDMODE_BLEND;
}

void Batcher::Switch(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == _texture && blend == _blend) return;
    Flush();
    _texture = texture;
    _blend = blend;
}

void Batcher::Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                  int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Switch(texture, blend);
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    _indices.reserve(_indices.size() + static_cast<size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i) {
        int idx = indices[i];
        if (idx < 0 || idx >= vertexCount) continue;  // a broken mesh draws what is valid
        _indices.push_back(base + idx);
    }
    // Keep whole triangles only.
    _indices.resize(_indices.size() - (_indices.size() % 3));
}

void Batcher::AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex quad[4]) {
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, blend, quad, 4, idx, 6);
}

void Batcher::Flush() {
    if (_indices.empty() || !g_device) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    if (_texture)
        SDL_SetTextureBlendMode(_texture, _blend);
    else
        SDL_SetRenderDrawBlendMode(g_device, _blend);
    SDL_RenderGeometry(g_device, _texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    ++Counters().drawCalls;
    Counters().triangles += static_cast<int>(_indices.size() / 3);
    _vertices.clear();
    _indices.clear();
}

Batcher& SharedBatcher() {
    static Batcher b;
    return b;
}

float PixelScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

}  // namespace engine::detail
