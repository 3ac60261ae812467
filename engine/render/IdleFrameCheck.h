// When a window's renderer builds the frame to compare it with the one on
// screen (Renderer.h). While frames change, on every tick. Once IdleTicks
// built frames in a row matched the frame last drawn the screen is idle,
// and the frame is built on every IdleStride-th tick only, or at once on a
// tick that shows a sign of change since the last tick:
//   - input was applied (WakeStamp.h),
//   - the scene's shape changed (ChangeStamp.h: a transform, an object or
//     component switched on or off, an interface rectangle),
//   - pixels changed on the device outside the frame (texture uploads,
//     video frames, immediate drawing) or the device was replaced,
//   - the window was uncovered.
// A change with none of these signs (a colour, a sprite or a text set on
// an object that stays put) shows at most IdleStride - 1 ticks late; the
// frames after it are built every tick again until the screen is idle.
#pragma once

#include <cstdint>

namespace engine {

/// Decides, tick by tick, whether the renderer builds the frame.
class IdleFrameCheck {
public:
    /// Built frames in a row without change before the screen counts as idle
    /// (half a second at 60 ticks a second).
    static constexpr int IdleTicks = 30;
    /// An idle screen's frame is built on one tick in this many.
    static constexpr int IdleStride = 4;

    /// The tick's signs of change: counters that only grow, and the window's
    /// uncovering.
    struct Signs {
        uint64_t shape = 0;   ///< ChangeStamp
        uint64_t pixels = 0;  ///< the device's pixel serial outside the frame
        uint64_t device = 0;  ///< the device's generation
        uint64_t wake = 0;    ///< WakeStamp
        bool exposed = false;
    };

    /// True when the frame is to be built on this tick; `now` are the signs
    /// at the start of the renderer's work on it.
    bool ShouldBuild(const Signs& now);
    /// The frame was built and `changed` says whether it differed from the
    /// last one drawn; `after` are the signs once the renderer is done (its
    /// own uploads are no sign of change for the next tick).
    void Built(bool changed, const Signs& after);
    /// The frame was not built; `after` as for Built.
    void Skipped(const Signs& after);
    /// True while the screen counts as idle.
    bool idle() const { return _unchanged >= IdleTicks; }
    /// Builds an idle screen's frame on one tick in `ticks` (IdleStride
    /// unless set; 1 builds it on every tick, for a loop that ticks slowly
    /// while the screen is idle).
    void SetStride(int ticks) { _stride = ticks < 1 ? 1 : ticks; }

private:
    Signs _seen;
    bool _haveSeen = false;
    int _unchanged = 0;   // built frames in a row that matched the last one drawn
    int _sinceBuilt = 0;  // ticks since the frame was last built
    int _stride = IdleStride;
};

}  // namespace engine
