// A process-wide count of happenings that may change the next frame while
// the scene's shape (ChangeStamp.h) stays as it was: input events applied
// by the input module (a pointer that moves or presses, a key). The
// renderer's idle check builds the frame at once on a tick in which it
// moved, so that an idle screen answers a tap on the same tick.
#pragma once

#include <cstdint>

namespace engine {

/// The count of wake-ups (main thread only).
class WakeStamp {
public:
    /// The current count; it only grows.
    static uint64_t Current() { return _count; }
    /// Records one wake-up.
    static void Advance() { ++_count; }

private:
    static inline uint64_t _count = 0;
};

}  // namespace engine
