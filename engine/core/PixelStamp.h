// A process-wide count of changes to pixels the screen may show, made
// outside the drawing of the frame itself: a texture's pixels set on the
// CPU (Texture2D), and anything drawn on the device at once (immediate
// drawing into a render target, a camera rendering into its target, paint
// stamped after a frame was drawn, uploads, targets made or cleared).
//
// The renderer's idle check (IdleFrameCheck.h) builds the frame at once on
// a tick in which it moved, so that a change of pixels shows on the next
// frame however it was made. A new way of changing pixels calls Advance
// where it changes them; the engine test of the idle screen makes each kind
// of change once and checks that the next frames show it.
#pragma once

#include <cstdint>

namespace engine {

/// The count of pixel changes outside the frame (main thread only).
class PixelStamp {
public:
    /// The current count; it only grows.
    static uint64_t Current() { return _count; }
    /// Records one change of pixels.
    static void Advance() { ++_count; }

private:
    static inline uint64_t _count = 0;
};

}  // namespace engine
