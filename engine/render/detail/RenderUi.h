// The interface's part of the frame, implemented by ui/Canvas.cpp: layout
// of every canvas and drawing of the screen-space canvases. Engine internals.
#pragma once

namespace engine {
class Camera;
}

namespace engine::detail {

struct DrawContext;

/// Lays out every canvas (sizes, anchored positions, canvas placement).
void LayoutCanvases();
/// Draws the camera-mode canvases that render through this camera.
void DrawCameraCanvases(const Camera& camera, DrawContext& context);
/// Draws the overlay canvases (and camera-mode ones without a camera).
void DrawOverlayCanvases(DrawContext& context);

}  // namespace engine::detail
