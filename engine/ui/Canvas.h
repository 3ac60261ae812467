// Canvases: the roots of interface trees.
//
//   ScreenSpaceOverlay  drawn over everything, in screen pixels: the canvas
//                       object is placed at the screen centre and scaled by
//                       the scale factor, so element world positions are
//                       screen pixels (origin bottom-left).
//   ScreenSpaceCamera   drawn over its camera's world, filling the camera's
//                       view at planeDistance in front of it: element world
//                       positions are world units. Without a camera it acts
//                       as an overlay.
//   WorldSpace          a rectangle in the world (labels on game pieces),
//                       drawn among the sprites by sorting layer and order.
//
// Screen canvases draw in sortingOrder (camera ones per camera, overlays on
// top); inside a canvas, parents draw before children and earlier siblings
// before later ones. A canvas below another one is part of it unless it
// sets overrideSorting, which makes it draw (and take hits) on its own
// sorting layer and order. Pointer hits go to the top-most active graphic
// with raycastTarget under the point, in the same order, on screen canvases
// whose raycastEnabled is on (world-space canvases take no interface hits:
// their pieces are hit through 2D colliders).
#pragma once

#include <string>
#include <vector>

#include "engine/core/ChangeStamp.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

/// Where a canvas draws.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Root of an interface tree.
class Canvas final : public ComponentOf<Canvas>, public IWorldDrawable {
public:
    Canvas() = default;
    Canvas(const Canvas& o);
    ~Canvas() override;

    RenderMode renderMode() const { return _mode; }
    void SetRenderMode(RenderMode m) {
        _mode = m;
        ChangeStamp::Advance();  // the layout places the canvas again
    }
    /// The camera of ScreenSpaceCamera (null: drawn as an overlay).
    Camera* worldCamera() const { return _camera.get(); }
    void SetWorldCamera(Camera* camera) {
        _camera = Ref<Camera>(camera);
        ChangeStamp::Advance();
    }
    /// Distance in front of the camera of ScreenSpaceCamera, world units (default 10).
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) {
        _planeDistance = d;
        ChangeStamp::Advance();
    }
    /// Order among canvases (and, for world-space ones, among sprites of its layer).
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Sorting layer of a world-space canvas (default "Default").
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    /// A nested canvas with this set draws on its own order.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) {
        _overrideSorting = on;
        ChangeStamp::Advance();
    }
    /// Whether its graphics take pointer events (default true).
    bool raycastEnabled() const { return _raycastEnabled; }
    void SetRaycastEnabled(bool on) { _raycastEnabled = on; }

    /// Screen pixels per canvas unit: from a CanvasScaler on the object, else 1.
    float scaleFactor() const;
    /// True when no canvas is above this one.
    bool isRootCanvas() const;
    /// The top-most canvas of the tree (itself when root).
    Canvas* rootCanvas() const;
    /// Pixel size of what the canvas covers (the screen, or its camera's target).
    Vector2 pixelSize() const;
    /// Maps a screen point to the canvas's world space; false for a world-space
    /// canvas when no main camera exists.
    bool ScreenToCanvasWorld(Vector2 screen, Vector2& world) const;

    /// Places the canvas (and, for roots, lays out its tree) now.
    void UpdateLayout();

    /// The top-most interface object with a raycast target under the screen
    /// point (pixels, origin bottom-left), or null.
    static GameObject* Raycast(Vector2 screen);
    /// Every interface object under the point with a raycast target, top-most first.
    static std::vector<GameObject*> RaycastAll(Vector2 screen);
    /// Lays out every canvas now (sizes, anchored positions, placement). The
    /// frame does it before drawing and before interface hit tests; call it
    /// to read rectangles in a frame that draws nothing (headless runs).
    static void ForceUpdateCanvases();
    /// Installs Raycast as the event system's interface hit test (idempotent).
    static void InstallRaycaster();
    /// Every enabled canvas on an active object.
    static std::vector<Canvas*> allCanvases();

    // IWorldDrawable (world-space canvases)
    int sortingLayerValue() const override;
    int sortingOrderValue() const override { return _sortingOrder; }
    float sortingDepth() const override;
    int objectLayer() const override;
    uint64_t creationOrder() const override { return sequence(); }
    Bounds worldBounds() const override;
    void DrawWorld(detail::DrawContext& context) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Canvas"; }

    /// Draws the canvas's tree (engine internals).
    void DrawTree(detail::DrawContext& context);

private:
    void Place();
    RenderMode _mode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _camera;
    float _planeDistance = 10;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    bool _overrideSorting = false;
    bool _raycastEnabled = true;
    bool _registeredWorld = false;
};

}  // namespace engine::ui
