// Draws a mesh at its object's transform with the renderer's material
// (its "_MainTex" and "_Color"), sorted like every world renderer.
#pragma once

#include <memory>

#include "engine/render/RendererComponent.h"

namespace engine {

class Mesh;

/// A mesh in the world.
class MeshRenderer final : public ComponentOf<MeshRenderer, RendererComponent> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh) : _mesh(std::move(mesh)) {}
    MeshRenderer(const MeshRenderer&) = default;

    /// The mesh drawn (shared; null draws nothing).
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    /// World-space box of the mesh.
    Bounds bounds() const override;
    void DrawWorld(detail::DrawContext& context) override;
    std::string TypeName() const override { return "MeshRenderer"; }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
