// Textures: pictures the renderer draws from. Texture is the common base of
// Texture2D (pixels kept in memory, from files, text, emoji or code) and
// RenderTexture (a target the renderer draws into).
//
// Pixel coordinates follow the engine's convention: origin at the
// bottom-left corner, y up; texture coordinates (u, v) run 0-1 from the
// bottom-left corner too. Textures are shared through std::shared_ptr and
// are used on the main thread only. The GPU copy is made on first draw, so
// textures can be made before a window exists (tests, asset loading).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

namespace detail {
struct GpuTexture;
}

/// How a texture is sampled between pixels.
enum class FilterMode { Point, Bilinear };
/// What texture coordinates outside 0-1 show.
enum class TextureWrapMode { Clamp, Repeat };

/// A picture on the graphics device with a size in pixels.
class Texture {
public:
    virtual ~Texture();
    /// This texture as pixels in memory, or null for a render target.
    virtual const Texture2D* asTexture2D() const { return nullptr; }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    int width() const { return _width; }
    /// Height in pixels.
    int height() const { return _height; }
    /// A name for log lines and sprites made from the texture.
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// Sampling between pixels (default bilinear).
    FilterMode filterMode() const { return _filter; }
    void SetFilterMode(FilterMode mode);
    /// Coordinates outside 0-1 clamp (default) or repeat, for quads (sprites,
    /// images) and meshes alike (triangles are cut along the repeat lines).
    TextureWrapMode wrapMode() const { return _wrap; }
    void SetWrapMode(TextureWrapMode mode) { _wrap = mode; }

    /// A number unique to this texture for the whole run (caches key on it).
    uint64_t id() const { return _id; }

    /// The device copy (engine internals).
    detail::GpuTexture& gpu() const { return *_gpu; }

protected:
    Texture(int width, int height);
    int _width = 0, _height = 0;

private:
    std::string _name;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrap = TextureWrapMode::Clamp;
    uint64_t _id = 0;
    std::unique_ptr<detail::GpuTexture> _gpu;
};

}  // namespace engine
