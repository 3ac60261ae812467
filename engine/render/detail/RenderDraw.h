// Drawing helpers shared by renderers, canvases and Graphics: the context of
// a pass and the emission of quads and meshes into the batcher, with
// material passes and repeating textures resolved. Engine internals.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/RenderMaterial.h"

namespace engine {
class Camera;
class Material;
class Texture;
}  // namespace engine

namespace engine::detail {

/// What a drawable needs to draw in the current pass.
struct DrawContext {
    RenderView view;
    Batcher* batcher = nullptr;
    const Camera* camera = nullptr;  ///< the camera of a world pass (null for overlay canvases)
};

/// A quad in target pixels: corners bottom-left, bottom-right, top-right,
/// top-left of the picture, and its texture rectangle (u0, v0)-(u1, v1) in
/// texture coordinates (bottom-left origin; u0 > u1 mirrors).
struct Quad {
    Vector2 corner[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Draws the quad with the material (null: plain sprite look) over the
/// base texture, tinted by colour. Repeating textures are split into tiles.
void EmitQuad(Batcher& batcher, const Quad& quad, const Material* material, const Texture* base,
              Color colour);

/// Draws triangles given in local space through localToTarget: positions,
/// texture coordinates (may be empty), vertex colours (may be empty) and
/// indices, tinted by colour.
void EmitTriangles(Batcher& batcher, const Affine2D& localToTarget, const Vector2* positions,
                   int vertexCount, const Vector2* uvs, const Color* colours, const int* indices,
                   int indexCount, const Material* material, const Texture* base, Color colour);

}  // namespace engine::detail
