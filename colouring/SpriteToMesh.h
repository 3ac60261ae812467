// Turns a sprite into a mesh of its outline: the stamp meshes of the brushes
// and standalone objects showing a sprite as a mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Mesh;
class Sprite;
}  // namespace engine

namespace colouring {

/// The outline mesh of a sprite: positions in its local units relative to the
/// pivot, texture coordinates, and triangles (three 16-bit indices each).
struct StampOutline {
    std::vector<engine::Vector2> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<uint16_t> triangles;
};

/// The outline the brush meshes are made from: the outlines the engine
/// traces from the sprite's drawn pixels (concave, holes kept), triangulated.
/// Every pixel with any paint in it is inside (a low alpha threshold keeps a
/// brush's soft rim). A sprite with no drawn pixel gives its rectangle.
StampOutline OutlineOf(const engine::Sprite& sprite);

/// A stateless converter from sprites to meshes.
class SpriteToMesh {
public:
    /// The mesh of the sprite's outline: its vertices with z = 0, its texture
    /// coordinates in the same order, its triangles widened to 32-bit indices.
    /// Null for a null sprite.
    std::shared_ptr<engine::Mesh> ConvertToMesh(
        const std::shared_ptr<engine::Sprite>& sprite) const;
    /// A new object named after the sprite that shows its mesh with an unlit,
    /// alpha-blended material whose "_MainTex" is the sprite's texture.
    /// Null for a null sprite.
    engine::GameObject* ConvertToObject(const std::shared_ptr<engine::Sprite>& sprite) const;
};

}  // namespace colouring
