/*
 * Turns a sprite's drawn pixels into a triangulated outline, and that outline into a mesh or a
 * scene object showing it. The geometry is settled first, then copied into the mesh, and the
 * object form adds a renderer and a material on top. Positions and texture coordinates are
 * parallel arrays that the triangles index, so their order must survive every step.
 */
#include "colouring/SpriteToMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteOutline.h"

namespace colouring {

StampOutline OutlineOf(const engine::Sprite& sprite) {
    engine::OutlineSettings settings;
    // The smallest non-zero alpha of an 8-bit channel.
    settings.alphaThreshold = 1.0f / 255.0f;
    // Two pixels of simplification keep a round brush to a few dozen triangles.
    settings.tolerance = 2.0f;
    const engine::OutlineMesh traced = engine::SpriteOutline::Mesh(sprite, settings);
    // Indices are stored in 16 bits, so a larger outline is not used. It falls back to the
    // sprite's own geometry, as does a sprite where nothing was traced.
    if (traced.triangles.empty() || traced.vertices.size() > 65535)
        return {sprite.vertices(), sprite.uv(), sprite.triangles()};
    StampOutline out;
    out.vertices = traced.vertices;
    out.uv = engine::SpriteOutline::TextureCoordinates(sprite, traced.vertices);
    // Narrows each index to 16 bits; the vertex limit above keeps this lossless.
    out.triangles.assign(traced.triangles.begin(), traced.triangles.end());
    return out;
}

std::shared_ptr<engine::Mesh> SpriteToMesh::ConvertToMesh(
    const std::shared_ptr<engine::Sprite>& sprite) const {
    if (!sprite) return nullptr;
    const StampOutline outline = OutlineOf(*sprite);
    auto mesh = engine::Mesh::Create();
    mesh->SetName(sprite->name());
    std::vector<engine::Vector3> vertices;
    vertices.reserve(outline.vertices.size());
    for (engine::Vector2 v : outline.vertices) vertices.push_back({v.x, v.y, 0});
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(outline.uv);
    mesh->SetTriangles(std::vector<int>(outline.triangles.begin(), outline.triangles.end()));
    return mesh;
}

engine::GameObject* SpriteToMesh::ConvertToObject(
    const std::shared_ptr<engine::Sprite>& sprite) const {
    if (!sprite) return nullptr;
    engine::GameObject& go = engine::GameObject::Create(sprite->name());
    auto& renderer = go.AddComponent<engine::MeshRenderer>(ConvertToMesh(sprite));
    auto material = engine::Material::Create(std::string(engine::Shaders::UnlitTransparent));
    material->SetMainTexture(sprite->texture());
    renderer.SetMaterial(std::move(material));
    return &go;
}

}  // namespace colouring
