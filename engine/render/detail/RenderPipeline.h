// The frame's drawing passes: a camera's world pass (clear, sorted
// drawables, camera-mode canvases) and the overlay pass of screen canvases.
// Used by the renderer module and Camera::Render. Engine internals.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/detail/RenderDevice.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace engine::detail {

/// The view of a camera drawing into a target of the size.
RenderView CameraView(const Camera& camera, int targetWidth, int targetHeight);
/// Draws the camera into its own target, or into screenTarget (the frame)
/// when it has none. False without a device or target.
bool RenderCamera(const Camera& camera, const RenderTexture* screenTarget);
/// Calls the post-render components of the cameras, drawing at once. Run
/// after every tick's frame (drawn or not): the hooks are game logic too
/// (a paint buffer taking the strokes of the frame) and must not depend on
/// whether the frame changed.
void RunPostRenderHooks(const std::vector<Camera*>& cameras);
/// Lets go of the scratch targets of masked drawing that no frame built in
/// the last `frames` used (the game that masked its drawing has ended).
/// Not while a frame is recorded.
void ReleaseIdleMaskScratches(uint64_t frames);
/// Draws the overlay canvases into the frame.
void RenderOverlay(const RenderTexture& screenTarget);
/// The target a camera without its own target draws into (the renderer's
/// frame; null when no renderer module runs).
const RenderTexture* ScreenTarget();
void SetScreenTarget(const RenderTexture* target);

}  // namespace engine::detail
