/*
 * Turns gestures given in world coordinates into a queue of small finger steps and feeds them one
 * at a time to the simulated input. Tap, Drag and Wait only append, so gestures queued together
 * play in the order they were asked for. Step then plays one entry per call, and Cancel drops what
 * is left.
 */
#include "autoplay/BotInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace autoplay {

engine::Vector2 BotInput::ToScreen(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {world.x, world.y};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void BotInput::Tap(engine::Vector3 world, int holdFrames) {
    ++_gestures;
    _steps.push_back({Kind::Press, world});
    // The release plays holdFrames steps after the press: 3 queues press, idle, idle, release, and
    // 0 or less counts as 1.
    for (int i = 0; i < std::max(1, holdFrames) - 1; ++i) _steps.push_back({Kind::Idle, world});
    _steps.push_back({Kind::Release, world});
}

void BotInput::Drag(engine::Vector3 from, engine::Vector3 to, int moveFrames, int holdFrames) {
    ++_gestures;
    _steps.push_back({Kind::Press, from});
    for (int i = 0; i < holdFrames; ++i) _steps.push_back({Kind::Idle, from});
    const int n = std::max(1, moveFrames);
    for (int i = 1; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        _steps.push_back({Kind::Move, from + (to - from) * f});
    }
    _steps.push_back({Kind::Idle, to});
    _steps.push_back({Kind::Release, to});
}

void BotInput::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back({Kind::Idle, {}});
}

void BotInput::Step() {
    if (_steps.empty()) return;
    const Step_ step = _steps.front();
    _steps.pop_front();
    switch (step.kind) {
        case Kind::Press:
            // World points are projected when the step plays, not when it was queued, so a camera
            // that moved meanwhile is allowed for.
            engine::Input::SimulatePress(ToScreen(step.world));
            _pressed = true;
            break;
        case Kind::Move:
            engine::Input::SimulateMove(ToScreen(step.world));
            break;
        case Kind::Release:
            engine::Input::SimulateRelease();
            _pressed = false;
            break;
        case Kind::Idle:
            break;
    }
}

void BotInput::Cancel() {
    _steps.clear();
    // Clearing the queue also drops the pending release, so a finger still down must be lifted
    // here.
    if (_pressed) engine::Input::SimulateRelease();
    _pressed = false;
}

}  // namespace autoplay
