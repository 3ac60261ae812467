#include "engine/render/detail/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

namespace {
SDL_Renderer* g_device = nullptr;
uint64_t g_generation = 0;
uint64_t g_contentSerial = 1;

// The command list of a recorded frame: an opcode, then its fields.
enum class Op : uint32_t { Target, Clip, NoClip, Clear, Geometry, Work };
struct Recorder {
    bool on = false;
    std::vector<unsigned char> bytes;
    std::vector<std::function<void()>> work;
    SDL_Texture* target = nullptr;
    bool clipOn = false;
    SDL_Rect clip{};
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
};
Recorder& Rec() {
    static Recorder r;
    return r;
}

template <class T>
T Take(const unsigned char*& p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

void SendGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int nv,
                  const int* idx, int ni) {
    const int rc = texture ? SDL_SetTextureBlendMode(texture, blend)
                           : SDL_SetRenderDrawBlendMode(g_device, blend);
    if (rc != 0) {
        // A blend mode the renderer cannot do (composed modes on the software
        // renderer): the draw is left out; SDL would draw it wrongly or crash.
        static bool reported = false;
        if (!reported)
            Debug::LogError(
                std::string("Draws with a blend mode this renderer lacks are skipped: ") +
                SDL_GetError());
        reported = true;
        return;
    }
    SDL_RenderGeometry(g_device, texture, v, nv, idx, ni);
}

void SendClear(SDL_Color c) {
    SDL_SetRenderDrawBlendMode(g_device, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g_device, c.r, c.g, c.b, c.a);
    SDL_RenderClear(g_device);
}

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
    BumpContentSerial();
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
    if (const auto* t2 = texture.asTexture2D()) {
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
            BumpContentSerial();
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
        // Straight to the device even while recording: the target exists
        // (and is clear) before any command of the frame reaches it.
        SDL_Texture* previous = SDL_GetRenderTarget(g_device);
        SDL_SetRenderTarget(g_device, g.handle);
        SendClear(SDL_Color{0, 0, 0, 0});
        SDL_SetRenderTarget(g_device, previous);
        BumpContentSerial();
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
    const auto* t2 = texture.asTexture2D();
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
                BumpContentSerial();
                g.dirty = false;
                ++Counters().uploads;
            }
            const SDL_Point size = AtlasPageSize(g.slot.page);
            const float pw = static_cast<float>(size.x), ph = static_cast<float>(size.y);
            r.handle = g.handle;
            r.u0 = static_cast<float>(g.slot.rect.x) / pw;
            r.v0 = static_cast<float>(g.slot.rect.y) / ph;
            r.du = static_cast<float>(g.slot.rect.w) / pw;
            r.dv = static_cast<float>(g.slot.rect.h) / ph;
            return r;
        }
        g.atlasFull = true;  // the atlas is full: a texture of its own from now on
    }
    r.handle = Bind(texture);
    return r;
}

namespace {
SDL_BlendMode Composed(BlendMode mode);
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            break;
    }
    if (!CustomBlendSupported()) {
        // SDL would refuse the mode and keep drawing with the texture's last one.
        static bool warned[16] = {};
        if (const auto i = static_cast<size_t>(mode); i < 16 && !warned[i]) {
            warned[i] = true;
            Debug::LogWarning("Blend mode " + std::to_string(static_cast<int>(mode)) +
                              " needs composed blend modes, which the software renderer lacks; "
                              "drawn with alpha blending (use the OpenGL renderer)");
        }
        return SDL_BLENDMODE_BLEND;
    }
    return Composed(mode);
}

namespace {
SDL_BlendMode Composed(BlendMode mode) {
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
}  // namespace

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
    const int nv = static_cast<int>(_vertices.size()), ni = static_cast<int>(_indices.size());
    if (Recorder& r = Rec(); r.on) {
        r.Put(Op::Geometry);
        r.Put(_texture);
        r.Put(_blend);
        r.Put(nv);
        r.Put(ni);
        r.PutBytes(_vertices.data(), sizeof(SDL_Vertex) * static_cast<size_t>(nv));
        r.PutBytes(_indices.data(), sizeof(int) * static_cast<size_t>(ni));
    } else {
        SendGeometry(_texture, _blend, _vertices.data(), nv, _indices.data(), ni);
        BumpContentSerial();
    }
    ++Counters().drawCalls;
    Counters().triangles += static_cast<int>(_indices.size() / 3);
    _vertices.clear();
    _indices.clear();
}

void SetTarget(SDL_Texture* target) {
    Recorder& r = Rec();
    if (r.on) {
        r.target = target;
        r.clipOn = false;  // SDL drops the clip rectangle with a new target
        r.Put(Op::Target);
        r.Put(target);
        return;
    }
    if (g_device) SDL_SetRenderTarget(g_device, target);
}

SDL_Texture* CurrentTarget() {
    if (Rec().on) return Rec().target;
    return g_device ? SDL_GetRenderTarget(g_device) : nullptr;
}

void SetClip(const SDL_Rect* rect) {
    Recorder& r = Rec();
    if (r.on) {
        r.clipOn = rect != nullptr;
        if (rect) {
            r.clip = *rect;
            r.Put(Op::Clip);
            r.Put(*rect);
        } else {
            r.Put(Op::NoClip);
        }
        return;
    }
    if (g_device) SDL_RenderSetClipRect(g_device, rect);
}

bool GetClip(SDL_Rect* rect) {
    Recorder& r = Rec();
    if (r.on) {
        if (r.clipOn && rect) *rect = r.clip;
        return r.clipOn;
    }
    if (!g_device || !SDL_RenderIsClipEnabled(g_device)) return false;
    if (rect) SDL_RenderGetClipRect(g_device, rect);
    return true;
}

void ClearTarget(SDL_Color colour) {
    Recorder& r = Rec();
    if (r.on) {
        r.Put(Op::Clear);
        r.Put(colour);
        return;
    }
    if (!g_device) return;
    SendClear(colour);
    BumpContentSerial();
}

void RunInOrder(std::function<void()> work, uint64_t key) {
    SharedBatcher().Flush();
    Recorder& r = Rec();
    if (!r.on) {
        work();
        return;
    }
    r.Put(Op::Work);
    r.Put(key);
    r.work.push_back(std::move(work));
}

void BeginRecording() {
    SharedBatcher().Flush();
    Recorder& r = Rec();
    r.bytes.clear();
    r.work.clear();
    r.on = true;
    r.target = nullptr;
    r.clipOn = false;
}

void EndRecording() {
    SharedBatcher().Flush();
    Rec().on = false;
}

bool Recording() {
    return Rec().on;
}

const std::vector<unsigned char>& RecordedCommands() {
    return Rec().bytes;
}

void ReplayRecording() {
    if (!g_device) return;
    const std::vector<unsigned char>& b = Rec().bytes;
    size_t nextWork = 0;
    const unsigned char* p = b.data();
    const unsigned char* end = p + b.size();
    while (p < end) {
        switch (Take<Op>(p)) {
            case Op::Target:
                SDL_SetRenderTarget(g_device, Take<SDL_Texture*>(p));
                break;
            case Op::Clip: {
                const SDL_Rect rect = Take<SDL_Rect>(p);
                SDL_RenderSetClipRect(g_device, &rect);
                break;
            }
            case Op::NoClip:
                SDL_RenderSetClipRect(g_device, nullptr);
                break;
            case Op::Clear:
                SendClear(Take<SDL_Color>(p));
                break;
            case Op::Geometry: {
                auto* texture = Take<SDL_Texture*>(p);
                const auto blend = Take<SDL_BlendMode>(p);
                const int nv = Take<int>(p), ni = Take<int>(p);
                // The list's bytes carry no alignment; SDL reads the arrays as typed.
                static std::vector<SDL_Vertex> v;
                static std::vector<int> idx;
                v.resize(static_cast<size_t>(nv));
                idx.resize(static_cast<size_t>(ni));
                std::memcpy(v.data(), p, sizeof(SDL_Vertex) * v.size());
                p += sizeof(SDL_Vertex) * v.size();
                std::memcpy(idx.data(), p, sizeof(int) * idx.size());
                p += sizeof(int) * idx.size();
                SendGeometry(texture, blend, v.data(), nv, idx.data(), ni);
                break;
            }
            case Op::Work:
                Take<uint64_t>(p);
                if (nextWork < Rec().work.size()) Rec().work[nextWork++]();
                break;
        }
    }
}

uint64_t ContentSerial() {
    return g_contentSerial;
}
void BumpContentSerial() {
    ++g_contentSerial;
}

bool CustomBlendSupported() {
    static uint64_t checked = 0;
    static bool supported = false;
    if (checked != g_generation) {
        SDL_RendererInfo info;
        supported = g_device && SDL_GetRendererInfo(g_device, &info) == 0 && info.name &&
                    std::strcmp(info.name, "software") != 0;
        checked = g_generation;
    }
    return supported;
}

Batcher& SharedBatcher() {
    static Batcher b;
    return b;
}

float PixelScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

}  // namespace engine::detail
