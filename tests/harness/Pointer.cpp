/*
 * Turns pointer gestures into simulated input, each followed by harness frames. The world-point
 * calls convert through ToScreen and hand over to their screen-point twins, so presses, moves and
 * drags share one path and one _pressed flag.
 */
#include "harness/Pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"

namespace testing_harness {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

Pointer::Pointer(Harness& harness) : _harness(harness) {
    engine::InputModule::Instance();
    engine::EventSystem::Instance();
}

Vector2 Pointer::ToScreen(Vector3 worldPoint) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        ADD_FAILURE() << "Pointer: no main camera to turn world point " << worldPoint
                      << " into a screen point";
        // The world x and y stand in as pixels so the caller can carry on; the test has already
        // been marked as failed.
        return worldPoint.XY();
    }
    return cam->WorldToScreenPoint(worldPoint).XY();
}

void Pointer::PressScreen(Vector2 pixels) {
    // A press while held releases first, which costs one extra frame before the new press.
    if (_pressed) Release();
    Input::SimulateMove(pixels);
    Input::SimulatePress(pixels);
    _pressed = true;
    _harness.Step();
}

void Pointer::MoveToScreen(Vector2 pixels) {
    Input::SimulateMove(pixels);
    _harness.Step();
}

void Pointer::Release() {
    Input::SimulateRelease();
    _pressed = false;
    _harness.Step();
}

void Pointer::TapScreen(Vector2 pixels) {
    PressScreen(pixels);
    Release();
}

void Pointer::DragScreen(Vector2 from, Vector2 to, float seconds) {
    PressScreen(from);
    // At least one step, so a drag of 0 seconds still reaches its end and the division below never
    // meets zero.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / Harness::FrameSeconds)));
    // Starts at 1 because the press already sits at `from`; the last step has a fraction of
    // exactly 1 and lands on `to`.
    for (int i = 1; i <= frames; ++i)
        MoveToScreen(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    Release();
}

void Pointer::Press(Vector3 worldPoint) {
    PressScreen(ToScreen(worldPoint));
}
void Pointer::MoveTo(Vector3 worldPoint) {
    MoveToScreen(ToScreen(worldPoint));
}
void Pointer::Tap(Vector3 worldPoint) {
    TapScreen(ToScreen(worldPoint));
}

void Pointer::Drag(Vector3 from, Vector3 to, float seconds) {
    // Both ends are converted before the press, so a camera that moves during the drag does not
    // bend the path.
    DragScreen(ToScreen(from), ToScreen(to), seconds);
}

}  // namespace testing_harness
