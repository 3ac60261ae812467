// Immediate drawing: meshes and textures drawn at once into the active
// render target (a RenderTexture, or the frame when none is set), through
// the active view. Paint buffers, brush stamps and video frames use it.
//
// The view maps world coordinates to the target: a camera's view (the main
// camera by default), an explicit world rectangle, or the target's own
// pixels (origin bottom-left). Nothing is drawn without a graphics device.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Mesh;
class RenderTexture;
class Texture;

/// Immediate drawing (static operations, main thread only).
class Graphics {
public:
    /// Makes the target active (null: the frame). The caller keeps it alive while active.
    static void SetRenderTarget(std::shared_ptr<RenderTexture> target);
    /// The active target (null: the frame).
    static const std::shared_ptr<RenderTexture>& activeRenderTarget();

    /// Views through the camera (its size, aspect and placement).
    static void SetView(const Camera& camera);
    /// Views the world rectangle (world units) stretched over the target.
    static void SetOrthoView(Rect world);
    /// Views the target's pixels (origin bottom-left, y up).
    static void SetPixelView();
    /// Back to the main camera's view (pixels when there is no main camera).
    static void ResetView();

    /// Lets the draws that follow, until EndBatch, reach the device together:
    /// consecutive meshes and textures with the same texture and blend mode
    /// go out as one geometry call (a stroke of many stamps). What is drawn
    /// must stay alive until EndBatch. Batches do not nest.
    static void BeginBatch();
    /// Sends what the batch collected; draws go out one by one again.
    static void EndBatch();

    /// Fills the active target with a colour (alpha included).
    static void Clear(Color colour);
    /// Draws the mesh now: vertices mapped by matrix (local to world), then
    /// by the view; shaded by the material. blend, when given, replaces the
    /// material's blend modes. Invalid meshes draw nothing (reported once).
    static void DrawMesh(const Mesh& mesh, const Affine2D& matrix, const Material& material,
                         std::optional<BlendMode> blend = std::nullopt);
    /// Draws a texture over a rectangle in view coordinates, tinted.
    static void DrawTexture(Rect rect, const Texture& texture, Color tint = Color::white(),
                            BlendMode blend = BlendMode::Alpha);
    /// Copies the texture into the target, stretched to fill it, replacing
    /// what was there (alpha included).
    static void Blit(const Texture& source, RenderTexture& target);
};

}  // namespace engine
