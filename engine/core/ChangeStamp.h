// A process-wide count of changes to the shape of the scene: a transform's
// local values or place in the hierarchy, objects created, destroyed,
// activated or deactivated, components added, removed, enabled or disabled,
// and the settings that place interface rectangles (anchors, sizes, canvas
// and camera settings). Work derived from all of these, such as the canvas
// layout, compares the count with the one it last saw and runs again only
// when it has moved. A missed Advance shows as a stale layout, so every
// setter of such a value calls it.
#pragma once

#include <cstdint>

namespace engine {

/// The count of scene-shape changes (main thread only).
class ChangeStamp {
public:
    /// The current count; it only grows.
    static uint64_t Current() { return _count; }
    /// Records one change.
    static void Advance() { ++_count; }

private:
    static inline uint64_t _count = 0;
};

}  // namespace engine
