#include "colouring/SpriteToMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"

namespace colouring {

SpriteOutline OutlineOf(const engine::Sprite& sprite) {
    return {sprite.vertices(), sprite.uv(), sprite.triangles()};
}

std::shared_ptr<engine::Mesh> SpriteToMesh::ConvertToMesh(
    const std::shared_ptr<engine::Sprite>& sprite) const {
    if (!sprite) return nullptr;
    const SpriteOutline outline = OutlineOf(*sprite);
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
