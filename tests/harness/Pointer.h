// Presses, drags and taps for tests, through simulated input and the real
// event system, so a test touches the game exactly as a finger or mouse
// would. World points are turned into screen pixels with the main camera.
//
//     Pointer pointer(harness());
//     pointer.Tap({2, 1, 0});                       // press, one frame, release
//     pointer.Drag({0, 0, 0}, {3, 0, 0}, 0.5f);      // held and moved for 0.5 s
//
// Every operation runs the frames it needs: the simulated events are
// applied at the start of the next frame, so after a call returns the
// handlers have run.
#pragma once

#include "engine/core/Math.h"
#include "harness/Harness.h"

namespace testing_harness {

/// Drives the primary pointer (the first finger on a phone platform, the left
/// mouse button elsewhere) of a running harness.
class Pointer {
public:
    /// Makes sure the input module and the event system run in the harness's engine.
    explicit Pointer(Harness& harness);

    /// Presses at a world point and runs one frame.
    void Press(engine::Vector3 worldPoint);
    /// Moves the pointer (held or not) to a world point and runs one frame.
    void MoveTo(engine::Vector3 worldPoint);
    /// Releases where the pointer is and runs one frame.
    void Release();
    /// Press, one frame, release, one frame.
    void Tap(engine::Vector3 worldPoint);
    /// Presses at `from`, moves to `to` in equal steps over `seconds` (one
    /// step per frame), releases there and runs one more frame.
    void Drag(engine::Vector3 from, engine::Vector3 to, float seconds);

    /// The same at screen points (pixels, origin bottom-left), for interface elements.
    void PressScreen(engine::Vector2 pixels);
    void MoveToScreen(engine::Vector2 pixels);
    void TapScreen(engine::Vector2 pixels);
    void DragScreen(engine::Vector2 from, engine::Vector2 to, float seconds);

    /// The screen point of a world point through the main camera (a test
    /// failure is recorded when there is no main camera).
    static engine::Vector2 ToScreen(engine::Vector3 worldPoint);
    /// True between Press and Release.
    bool isPressed() const { return _pressed; }

private:
    Harness& _harness;
    bool _pressed = false;
};

}  // namespace testing_harness
