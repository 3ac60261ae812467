#include "engine/render/Texture.h"

#include <atomic>

#include "engine/render/detail/RenderDevice.h"

namespace engine {

namespace {
// Ids start at 1, so 0 is never given out. The counter has no lock and relies on textures being
// made on one thread.
uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Texture::Texture(int width, int height)
    : _width(width < 1 ? 1 : width),
      _height(height < 1 ? 1 : height),
      _id(NextTextureId()),
      _gpu(std::make_unique<detail::GpuTexture>()) {}

// Defined here because the unique_ptr needs the complete GpuTexture type to delete it.
Texture::~Texture() = default;

void Texture::SetFilterMode(FilterMode mode) {
    _filter = mode;
    if (_gpu->handle && _gpu->slot.page < 0 && _gpu->device == detail::DeviceGeneration()) {
        detail::WaitForDevice();  // a frame in flight samples it with the mode it was queued with
        SDL_SetTextureScaleMode(
            _gpu->handle, mode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
}

}  // namespace engine
