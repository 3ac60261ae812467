/*
 * Gives renderers their place in the camera's drawing order, registers them for drawing and tracks
 * which material they use. One layer table serves the whole process, and replacing it bumps a
 * version. A renderer looks its layer name up again only when its cached version differs from the
 * table's. Enabling registers the renderer, disabling or destroying it unregisters it, and one
 * flag records whether its material is shared or its own.
 */
#include "engine/render/RendererComponent.h"

#include <algorithm>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/detail/RenderQueue.h"

namespace engine {

namespace {
struct LayerTable {
    std::vector<std::string> names{"Background", "Default", "Foreground", "UI"};
    // Starts above 0, the value a renderer holds before its layer is resolved, so the first lookup
    // misses the cache.
    unsigned version = 1;
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // Unknown names fall back to "Default", so the table must hold it. {"A", "B"} becomes
    // {"Default", "A", "B"}, which puts the added layer at the bottom.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    Table().names = std::move(names);
    ++Table().version;
}

const std::vector<std::string>& SortingLayer::layers() {
    return Table().names;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    const auto& n = Table().names;
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        Debug::LogWarning("Sorting layer '" + std::string(name) +
                          "' is not in the table; drawn as Default");
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == "Default") return static_cast<int>(i);
    return 0;
}

bool SortingLayer::Exists(std::string_view name) {
    const auto& n = Table().names;
    return std::find(n.begin(), n.end(), name) != n.end();
}

unsigned SortingLayer::version() {
    return Table().version;
}

RendererComponent::RendererComponent() : _material(Material::DefaultSprite()) {}

// The ownership flag, layer cache and visible frame keep their initial values, so the copy shares
// the material until its own material() call clones it.
RendererComponent::RendererComponent(const RendererComponent& o)
    : Component(o),
      _sortingLayerName(o._sortingLayerName),
      _sortingOrder(o._sortingOrder),
      _maskInteraction(o._maskInteraction),
      _material(o._material) {}

RendererComponent::~RendererComponent() {
    detail::UnregisterWorldDrawable(this);
}

void RendererComponent::SetSortingLayerName(std::string name) {
    _sortingLayerName = std::move(name);
    _layerVersion = 0;
}

int RendererComponent::sortingLayerValue() const {
    if (_layerVersion != SortingLayer::version()) {
        _layerValue = SortingLayer::GetLayerValueFromName(_sortingLayerName);
        _layerVersion = SortingLayer::version();
    }
    return _layerValue;
}

float RendererComponent::sortingDepth() const {
    return transform().position().z;
}
int RendererComponent::objectLayer() const {
    return gameObject().layer();
}

void RendererComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = material ? std::move(material) : Material::DefaultSprite();
    _ownMaterial = false;
}

Material& RendererComponent::material() {
    if (!_ownMaterial) {
        // Cloning comes before the reference is handed out, since other renderers may hold the
        // same pointer. Later calls return this clone.
        _material = std::make_shared<Material>(*_material);
        _material->SetName(_material->name() + " (Instance)");
        _ownMaterial = true;
    }
    return *_material;
}

void RendererComponent::SetMaterial(std::shared_ptr<Material> material) {
    const bool own = material != nullptr;  // never take the shared default as our own
    SetSharedMaterial(std::move(material));
    _ownMaterial = own;
}

void RendererComponent::OnEnable() {
    detail::RegisterWorldDrawable(this);
}
void RendererComponent::OnDisable() {
    detail::UnregisterWorldDrawable(this);
}

void RendererComponent::MarkVisible() {
    _visibleFrame = Time::frameCount();
}
long RendererComponent::VisibleFrameNow() {
    return Time::frameCount();
}

}  // namespace engine
