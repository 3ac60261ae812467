// The base of components that draw in the world (SpriteRenderer, TextMesh,
// MeshRenderer) and the project's table of sorting layers.
//
// Every frame each camera draws the enabled renderers on active objects
// whose layer its culling mask includes, in this order: sorting layer (in
// the order of the table), then sorting order (lower first), then depth
// (larger z, farther from the camera, first), then creation order.
// World-space canvases take part in the same order.
//
// A renderer can be masked by the sprite masks (SpriteMask.h) the camera
// sees: drawn only inside their opaque pixels, or only outside them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;
namespace detail {
struct DrawContext;
}

/// The project's sorting layers, drawn in table order (first is bottom-most).
/// The table starts as "Background", "Default", "Foreground", "UI".
class SortingLayer {
public:
    /// Replaces the table (content set-up). "Default" is added when missing.
    static void SetLayers(std::vector<std::string> names);
    /// The layer names in drawing order.
    static const std::vector<std::string>& layers();
    /// Position of the layer in the table; unknown names sort as "Default"
    /// (with one warning per name).
    static int GetLayerValueFromName(std::string_view name);
    /// True when the table has the layer.
    static bool Exists(std::string_view name);
    /// Bumped on every change of the table (renderers cache layer values).
    static unsigned version();
};

/// How a renderer is cut by the sprite masks in view.
enum class SpriteMaskInteraction {
    None,                ///< masks do not affect it (default)
    VisibleInsideMask,   ///< drawn only where a mask is opaque
    VisibleOutsideMask,  ///< drawn only where no mask is opaque
};

/// Something the world pass of a camera draws in sorted order.
class IWorldDrawable {
public:
    virtual ~IWorldDrawable() = default;
    /// Position of its sorting layer in the table.
    virtual int sortingLayerValue() const = 0;
    /// Order within the layer (lower first).
    virtual int sortingOrderValue() const = 0;
    /// World z (larger draws first).
    virtual float sortingDepth() const = 0;
    /// The object's layer (0-31) for the camera's culling mask.
    virtual int objectLayer() const = 0;
    /// Tie-breaker: creation order.
    virtual uint64_t creationOrder() const = 0;
    /// World-space box, for culling against the camera's view.
    virtual Bounds worldBounds() const = 0;
    /// How the sprite masks cut it (None unless it says otherwise).
    virtual SpriteMaskInteraction maskInteractionValue() const {
        return SpriteMaskInteraction::None;
    }
    /// Draws through the context (engine internals).
    virtual void DrawWorld(detail::DrawContext& context) = 0;
};

/// Base of components that draw in the world.
class RendererComponent : public Component, public IWorldDrawable {
public:
    ~RendererComponent() override;

    /// Name of the sorting layer ("Default" unless set).
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name);
    /// Order within the sorting layer (lower draws first).
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// How the sprite masks in view cut what it draws (default None).
    SpriteMaskInteraction maskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(SpriteMaskInteraction m) { _maskInteraction = m; }

    /// The material drawn with, shared with others (the default sprite material unless set).
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    /// Draws with this material, shared with whoever else holds it.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// The renderer's own material: on first use a copy of the shared one
    /// is made that only this renderer draws with.
    Material& material();
    /// Draws with this material as the renderer's own.
    void SetMaterial(std::shared_ptr<Material> material);

    /// World-space box of what it draws.
    virtual Bounds bounds() const = 0;
    /// True when it drew in the last frame's main pass (not culled).
    bool isVisible() const { return _visibleFrame >= 0 && _visibleFrame + 1 >= VisibleFrameNow(); }

    // IWorldDrawable
    int sortingLayerValue() const override;
    int sortingOrderValue() const override { return _sortingOrder; }
    float sortingDepth() const override;
    int objectLayer() const override;
    uint64_t creationOrder() const override { return sequence(); }
    Bounds worldBounds() const override { return bounds(); }
    SpriteMaskInteraction maskInteractionValue() const override { return _maskInteraction; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    RendererComponent();
    RendererComponent(const RendererComponent& o);
    /// Called by DrawWorld implementations when they draw.
    void MarkVisible();

private:
    static long VisibleFrameNow();
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
    mutable int _layerValue = 0;
    mutable unsigned _layerVersion = 0;
    std::shared_ptr<Material> _material;
    bool _ownMaterial = false;
    long _visibleFrame = -1;
};

}  // namespace engine
