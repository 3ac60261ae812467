// The registry of world drawables (renderers and world-space canvases) that
// the cameras sort and draw each frame. Engine internals.
#pragma once

#include <vector>

namespace engine {
class IWorldDrawable;
class SpriteMask;
}  // namespace engine

namespace engine::detail {

/// Adds a drawable (no-op when present).
void RegisterWorldDrawable(IWorldDrawable* d);
/// Removes a drawable (no-op when absent).
void UnregisterWorldDrawable(IWorldDrawable* d);
/// Every registered drawable, unordered.
const std::vector<IWorldDrawable*>& WorldDrawables();

/// Adds an enabled sprite mask (no-op when present).
void RegisterSpriteMask(const SpriteMask* m);
/// Removes a sprite mask (no-op when absent).
void UnregisterSpriteMask(const SpriteMask* m);
/// Every enabled sprite mask, in the order they were enabled.
const std::vector<const SpriteMask*>& SpriteMasks();

}  // namespace engine::detail
