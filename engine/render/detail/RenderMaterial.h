// How the renderer turns a material into draw passes: which texture, tint,
// blend mode and texture-coordinate transform each pass of a mesh uses.
// Engine internals.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class Texture;
}

namespace engine::detail {

/// One pass of a mesh draw.
struct MaterialPass {
    const Texture* texture = nullptr;  ///< null: plain colour
    Color tint = Color::white();       ///< multiplies the vertex colours
    BlendMode blend = BlendMode::Alpha;
    Vector2 uvOffset{0, 0};  ///< uv' = uv * uvScale + uvOffset
    Vector2 uvScale{1, 1};
    bool repeat = false;  ///< coordinates outside 0-1 wrap
};

/// The passes (at most two) of drawing with the material; base is the
/// texture of the sprite or mesh being drawn (may be null). Returns the count.
int ResolvePasses(const Material* material, const Texture* base, MaterialPass out[2]);

}  // namespace engine::detail
