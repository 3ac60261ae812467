/*
 * Places a mesh in the world: bounds gives its box there, and DrawWorld hands its triangles to the
 * shared batcher. Both start from the transform's local-to-world matrix, and depth comes from the
 * object's position alone.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/detail/RenderDraw.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    const Vector3 pos = transform().position();
    if (!_mesh || _mesh->vertices().empty()) return {pos, pos};
    const Affine2D m = transform().localToWorld();
    Bounds b = _mesh->bounds();
    // All four corners are needed once the object turns: a unit square rotated by 45 degrees spans
    // x -0.71 to 0.71, yet its min and max corners both land on x 0.
    const Vector2 c[4] = {m.Apply(b.min.XY()), m.Apply({b.max.x, b.min.y}), m.Apply(b.max.XY()),
                          m.Apply({b.min.x, b.max.y})};
    Vector2 mn = c[0], mx = c[0];
    for (const Vector2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return {Vector3(mn.x, mn.y, pos.z), Vector3(mx.x, mx.y, pos.z)};
}

void MeshRenderer::DrawWorld(detail::DrawContext& ctx) {
    if (!_mesh || !_mesh->IsValid()) return;
    const auto& v3 = _mesh->vertices();
    // Shared by all mesh renderers to save an allocation per draw; each call overwrites it.
    static std::vector<Vector2> positions;
    positions.resize(v3.size());
    for (size_t i = 0; i < v3.size(); ++i) positions[i] = v3[i].XY();
    // The right-hand matrix applies first: local to world, then world to target.
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    const Material* mat = sharedMaterial().get();
    std::shared_ptr<Texture> main = mat ? mat->mainTexture() : nullptr;
    detail::EmitTriangles(*ctx.batcher, m, positions.data(), static_cast<int>(positions.size()),
                          _mesh->uv().empty() ? nullptr : _mesh->uv().data(),
                          _mesh->colors().empty() ? nullptr : _mesh->colors().data(),
                          _mesh->triangles().data(), static_cast<int>(_mesh->triangles().size()),
                          mat, main.get(), Color::white());
    MarkVisible();
}

}  // namespace engine
