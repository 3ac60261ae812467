/*
 * Keeps a drawable texture's size apart from its device copy, which Bind makes on demand and
 * Release or Resize drops.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/detail/RenderDevice.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {
    SetName("RenderTexture");
    gpu().target = true;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

bool RenderTexture::Create() {
    return detail::Bind(*this) != nullptr;
}

bool RenderTexture::IsCreated() const {
    const detail::GpuTexture& g = gpu();
    // A handle left from an earlier device generation does not count.
    return g.handle && g.device == detail::DeviceGeneration() && detail::HasDevice();
}

void RenderTexture::Release() {
    // Batched draws go out before the handle they may use is freed.
    detail::SharedBatcher().Flush();
    SDL_Renderer* dev = detail::Device();
    if (dev && gpu().handle && SDL_GetRenderTarget(dev) == gpu().handle)
        SDL_SetRenderTarget(dev, nullptr);
    gpu().Release();
    gpu().target = true;
}

void RenderTexture::Resize(int width, int height) {
    // The old copy has the old size, so the next Bind must make another.
    Release();
    _width = width < 1 ? 1 : width;
    _height = height < 1 ? 1 : height;
}

}  // namespace engine
