// The bots' finger: gestures at world points played through the engine's
// real simulated input (Input::SimulatePress / SimulateMove /
// SimulateRelease), one step per frame, so that the event system, the
// colliders and the input components see exactly what a child's finger
// would give them. World points become screen pixels through the main
// camera.
//
// The autoplay driver calls Step() at the start of every frame, before the
// input module reads the frame's input.
#pragma once

#include <deque>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace autoplay {

/// Queued gestures of one simulated finger.
class BotInput {
public:
    /// Frames a tap holds the press before it releases.
    static constexpr int TapHoldFrames = 2;
    /// Frames a drag holds still before moving (past DragDropHandler's 0.1 s).
    static constexpr int DragHoldFrames = 10;

    /// The screen pixel (origin bottom-left) of a world point through the
    /// main camera; the point itself when there is no camera.
    static engine::Vector2 ToScreen(engine::Vector3 world);

    /// True when the world point lies on the screen's back button, which
    /// would take the press (Tap and Drag then only wait).
    static bool OnScreenButton(engine::Vector3 world);

    /// True when a finger can press the world point now: it lies on the
    /// screen and not on the back button.
    static bool CanPress(engine::Vector3 world);

    /// Press at the point, hold holdFrames, release (waits instead when the
    /// point is on the back button).
    void Tap(engine::Vector3 world, int holdFrames = TapHoldFrames);
    /// Press at from, hold, move to `to` over moveFrames, hold a frame, release.
    void Drag(engine::Vector3 from, engine::Vector3 to, int moveFrames = 20,
              int holdFrames = DragHoldFrames);
    /// Do nothing for some frames (between gestures).
    void Wait(int frames);
    /// Tap at a screen pixel (origin bottom-left), for interface elements.
    void TapScreen(engine::Vector2 pixels, int holdFrames = TapHoldFrames);
    /// Drag between screen pixels (origin bottom-left), as Drag.
    void DragScreen(engine::Vector2 from, engine::Vector2 to, int moveFrames = 20,
                    int holdFrames = DragHoldFrames);

    /// The screen rectangle (pixels, origin bottom-left) of an interface
    /// element; false when it has no RectTransform.
    static bool ScreenRectOf(const engine::GameObject& element, engine::Rect& out);

    /// True while a gesture is queued or in progress.
    bool busy() const { return !_steps.empty(); }
    /// Gestures started so far (taps and drags).
    int gestures() const { return _gestures; }
    /// Plays this frame's step of the queued gestures.
    void Step();
    /// Drops queued gestures and releases a press in progress.
    void Cancel();

private:
    enum class Kind { Press, Move, Release, Idle };
    struct Step_ {
        Kind kind;
        engine::Vector3 world;  // a world point, or screen pixels when screen is set
        bool screen = false;
    };
    void Queue(Kind kind, engine::Vector3 at, bool screen, int holdFrames, int moveFrames,
               engine::Vector3 to);
    std::deque<Step_> _steps;
    bool _pressed = false;
    int _gestures = 0;
};

}  // namespace autoplay
