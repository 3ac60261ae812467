// Engine internals of input: the queue of raw events waiting for the next
// frame and this frame's pointer actions in arrival order (the event system
// replays them so that a quick press and release in one frame still becomes
// down, up and click). Game code never includes this.
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace engine::detail {

/// A platform or simulated event, before it is applied to the frame.
struct RawInputEvent {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp,
        ReleaseAll
    };
    Kind kind = Kind::MouseMove;
    Vector2 position;  ///< screen pixels, origin bottom-left (mouse and touch events)
    Vector2 delta;     ///< wheel steps (Scroll)
    int id = 0;        ///< mouse button or finger id
    KeyCode key = KeyCode::None;
};

/// What one pointer did in this frame, in order. The mouse is pointer -1,
/// fingers are their fingerId. Touch-driven mouse state adds no mouse actions.
struct PointerAction {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    int pointerId = -1;
    Vector2 position;  ///< screen pixels, origin bottom-left
};

/// Queues an event for the start of the next frame.
void QueueInputEvent(const RawInputEvent& event);
/// Starts a frame: clears the per-frame flags, ages the touches and applies
/// the queued events (a release of a press made in this frame waits).
void ApplyQueuedInput();
/// This frame's pointer actions (valid until the next ApplyQueuedInput).
const std::vector<PointerAction>& FramePointerActions();
/// Ids of the pointers held now (mouse -1 when its left button is held).
std::vector<int> HeldPointers();
/// Where a held pointer is now, screen pixels.
Vector2 PointerPosition(int pointerId);
/// The finger number that an SDL finger maps to (allocated on first sight;
/// released when that finger's touch ends).
int FingerIdFor(long long platformFinger, bool release);

}  // namespace engine::detail
