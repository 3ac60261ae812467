// A render target: a texture the renderer draws into (cameras with a
// target, paint buffers, video frames) and that others draw from like any
// texture. Its pixels live only on the graphics device; read them back with
// Texture2D::ReadPixels. Without a window (no device) it has a size but no
// content, and drawing into it does nothing.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

/// A texture on the device that cameras and Graphics can draw into.
class RenderTexture final : public Texture {
public:
    /// A target of width x height pixels (8-bit RGBA, no depth buffer).
    RenderTexture(int width, int height);
    /// A shared new target (sizes below 1 become 1).
    static std::shared_ptr<RenderTexture> Create(int width, int height);

    /// Makes the device copy now (it is made on first use otherwise). False
    /// without a device or when the device refuses the size.
    bool Create();
    /// True while the device copy exists.
    bool IsCreated() const;
    /// Frees the device copy; its content is lost.
    void Release();
    /// Changes the size; the content is lost.
    void Resize(int width, int height);
};

}  // namespace engine
