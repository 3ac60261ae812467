// The registry of world drawables (renderers and world-space canvases) that
// the cameras sort and draw each frame. Engine internals.
#pragma once

#include <vector>

namespace engine {
class IWorldDrawable;
}

namespace engine::detail {

/// Adds a drawable (no-op when present).
void RegisterWorldDrawable(IWorldDrawable* d);
/// Removes a drawable (no-op when absent).
void UnregisterWorldDrawable(IWorldDrawable* d);
/// Every registered drawable, unordered.
const std::vector<IWorldDrawable*>& WorldDrawables();

}  // namespace engine::detail
