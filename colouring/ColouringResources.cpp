/*
 * Hands out a shared material, a layer index and lists of templates, with the material and the
 * folder map created on first use. Templates are held by Ref, so an object can disappear while its
 * entry stays in the list; loading passes over such entries and only clearing removes them.
 */
#include "colouring/ColouringResources.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace colouring {

namespace {
std::map<std::string, std::vector<engine::Ref<engine::GameObject>>>& Folders() {
    static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> folders;
    return folders;
}
}  // namespace

const std::shared_ptr<engine::Material>& ColouringResources::SpriteMaterial() {
    static const std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::Material::Create(std::string(engine::Shaders::SpritesOverlay));
        mat->SetName("Sprite");
        return mat;
    }();
    return m;
}

int ColouringResources::ColorObjectLayer() {
    int layer = engine::LayerMask::NameToLayer("ColorObject");
    if (layer < 0) {
        // Naming the layer here lets the next lookup by name find the same index.
        layer = 8;
        engine::LayerMask::SetLayerName(layer, "ColorObject");
    }
    return layer;
}

void ColouringResources::AddTemplate(const std::string& folder,
                                     engine::GameObject& objectTemplate) {
    auto& list = Folders()[folder];
    // A live entry of the same name is overwritten where it stands: adding A, B and then another A
    // still lists A first. A dead entry never matches, so a template added again after its object
    // was destroyed goes to the end.
    for (auto& ref : list)
        if (ref && ref->name() == objectTemplate.name()) {
            ref = engine::Ref<engine::GameObject>(&objectTemplate);
            return;
        }
    list.emplace_back(&objectTemplate);
}

std::vector<engine::GameObject*> ColouringResources::LoadAll(const std::string& folder) {
    std::vector<engine::GameObject*> out;
    auto it = Folders().find(folder);
    if (it == Folders().end()) return out;
    for (const auto& ref : it->second)
        if (ref) out.push_back(ref.get());
    return out;
}

void ColouringResources::ClearTemplates() {
    Folders().clear();
}

}  // namespace colouring
