/*
 * Turns gestures into a queue of small steps and plays one per Step call as simulated input. Taps
 * and drags are expanded by Queue, and waits append idle steps, so gestures queued together run
 * one after another. World points become pixels only when their step is played, so they follow a
 * moving camera, whereas the back-button test is made once, when the gesture is queued.
 */
#include "minigames/shared/bots/BotInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace autoplay {

engine::Vector2 BotInput::ToScreen(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {world.x, world.y};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool BotInput::ScreenRectOf(const engine::GameObject& element, engine::Rect& out) {
    auto* rect = element.GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    const engine::Rect r = rect->worldRect();
    engine::ui::Canvas* canvas = rect->canvas();
    engine::ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    engine::Camera* camera = root && root->renderMode() == engine::ui::RenderMode::ScreenSpaceCamera
                                 ? root->worldCamera()
                                 : nullptr;
    if (!camera) {
        out = r;
        return true;
    }
    const engine::Vector3 a = camera->WorldToScreenPoint({r.x, r.y, 0});
    const engine::Vector3 b = camera->WorldToScreenPoint({r.x + r.width, r.y + r.height, 0});
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return true;
}

// Here kind names the gesture, not a step: Release means a tap, which ignores moveFrames and to,
// and any other value means a drag.
void BotInput::Queue(Kind kind, engine::Vector3 at, bool screen, int holdFrames, int moveFrames,
                     engine::Vector3 to) {
    // Counted here only, so a tap or drag that was turned into a wait is not counted.
    ++_gestures;
    _steps.push_back({Kind::Press, at, screen});
    if (kind == Kind::Release) {  // a tap
        // The release comes holdFrames steps after the press: 2 gives press, idle, release. Values
        // of 1 or less still put press and release on separate steps.
        for (int i = 0; i < std::max(1, holdFrames) - 1; ++i)
            _steps.push_back({Kind::Idle, at, screen});
        _steps.push_back({Kind::Release, at, screen});
        return;
    }
    // With the default frame counts a drag takes 33 steps: the press, 10 idle, 20 moves, one idle
    // and the release.
    for (int i = 0; i < holdFrames; ++i) _steps.push_back({Kind::Idle, at, screen});
    // At least one move is needed to reach the target, and it keeps the division below from having
    // a zero divisor.
    const int n = std::max(1, moveFrames);
    for (int i = 1; i <= n; ++i) {
        // Starting at i = 1 skips a move to the start point and ends at f = 1, on the target: over
        // 20 frames from x = 0 to x = 10 the first move goes to 0.5 and the last to 10.
        const float f = static_cast<float>(i) / static_cast<float>(n);
        _steps.push_back({Kind::Move, at + (to - at) * f, screen});
    }
    _steps.push_back({Kind::Idle, to, screen});
    _steps.push_back({Kind::Release, to, screen});
}

bool BotInput::OnScreenButton(engine::Vector3 world) {
    const engine::Vector2 p = ToScreen(world);
    for (const char* name : {"BackButton"}) {
        engine::GameObject* button = engine::GameObject::Find(name);
        engine::Rect r;
        if (button && ScreenRectOf(*button, r) && p.x >= r.x && p.x <= r.x + r.width &&
            p.y >= r.y && p.y <= r.y + r.height)
            return true;
    }
    return false;
}

bool BotInput::CanPress(engine::Vector3 world) {
    const engine::Vector2 p = ToScreen(world);
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    // The far edges are excluded: on a screen 800 pixels wide, x = 0 can be pressed and x = 800
    // cannot.
    return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h && !OnScreenButton(world);
}

void BotInput::Tap(engine::Vector3 world, int holdFrames) {
    // A piece under the screen's back button cannot be reached: the button
    // takes the press first. The bot tries again on a later frame.
    if (OnScreenButton(world)) {
        // The idle steps keep busy() true for holdFrames frames, so the retry does not come at
        // once.
        Wait(holdFrames);
        return;
    }
    Queue(Kind::Release, world, false, holdFrames, 0, world);
}

void BotInput::Drag(engine::Vector3 from, engine::Vector3 to, int moveFrames, int holdFrames) {
    // Only the start is tested, as that is where the press lands; the end of the drag is not
    // checked.
    if (OnScreenButton(from)) {
        Wait(holdFrames);
        return;
    }
    Queue(Kind::Move, from, false, holdFrames, moveFrames, to);
}

void BotInput::TapScreen(engine::Vector2 pixels, int holdFrames) {
    const engine::Vector3 at{pixels.x, pixels.y, 0};
    // Pixel gestures skip the back-button test, so they can press that button too.
    Queue(Kind::Release, at, true, holdFrames, 0, at);
}

void BotInput::DragScreen(engine::Vector2 from, engine::Vector2 to, int moveFrames,
                          int holdFrames) {
    Queue(Kind::Move, {from.x, from.y, 0}, true, holdFrames, moveFrames, {to.x, to.y, 0});
}

void BotInput::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back({Kind::Idle, {}});
}

void BotInput::Step() {
    if (_steps.empty()) return;
    // Copied, because pop_front destroys the element a reference would point to.
    const Step_ step = _steps.front();
    _steps.pop_front();
    const engine::Vector2 at =
        step.screen ? engine::Vector2{step.world.x, step.world.y} : ToScreen(step.world);
    switch (step.kind) {
        case Kind::Press:
            engine::Input::SimulatePress(at);
            _pressed = true;
            break;
        case Kind::Move:
            engine::Input::SimulateMove(at);
            break;
        case Kind::Release:
            // The release carries no position, so a drag must have moved onto its target
            // beforehand.
            engine::Input::SimulateRelease();
            _pressed = false;
            break;
        case Kind::Idle:
            break;
    }
}

void BotInput::Cancel() {
    _steps.clear();
    // Clearing the queue may have dropped the pending Release step, which would leave the
    // simulated finger down without this call.
    if (_pressed) engine::Input::SimulateRelease();
    _pressed = false;
}

}  // namespace autoplay
