// Input of this frame: the mouse, the touches and the keys.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y pointing up. Everything here describes the current frame: the input
// module (InputModule.h) applies the platform's events, or simulated ones,
// at the start of each frame, before the fixed steps and updates run, so every
// component of a frame sees the same values.
//
// Touches also drive the mouse (simulateMouseWithTouches, on by default): the
// first touch presses mouse button 0 and moves mousePosition, so game code
// that reads the mouse works on phones too. With multi-touch off
// (Application::multiTouchEnabled()) only the first finger down counts; other
// fingers are ignored until it lifts.
//
// A press and its release never land in the same frame: a release that
// arrives in the frame of its press is applied in the next frame, so every
// press is seen held for at least one frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

/// Where a touch is in its life during this frame.
enum class TouchPhase {
    Began,       ///< the finger touched the screen in this frame
    Moved,       ///< the finger moved in this frame
    Stationary,  ///< the finger is down and did not move in this frame
    Ended,       ///< the finger was lifted in this frame
    Canceled     ///< the platform cancelled the touch in this frame
};

/// One finger on the screen during this frame.
struct Touch {
    int fingerId = 0;       ///< stable while the finger is down; lowest free number from 0
    Vector2 position;       ///< screen pixels, origin bottom-left
    Vector2 deltaPosition;  ///< movement in this frame, screen pixels
    TouchPhase phase = TouchPhase::Began;  ///< phase in this frame
};

/// Mouse buttons by number.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

/// This frame's pointer and key state, and simulated input for tests and autoplay.
class Input {
public:
    // --- mouse (and the first touch, see simulateMouseWithTouches) ---
    /// Pointer position, screen pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();
    /// True while the button (0 left, 1 right, 2 middle) is held.
    static bool GetMouseButton(int button);
    /// True in the frame the button went down.
    static bool GetMouseButtonDown(int button);
    /// True in the frame the button went up.
    static bool GetMouseButtonUp(int button);
    /// Wheel movement in this frame (y > 0: scrolled up / away from the user), in wheel steps.
    static Vector2 mouseScrollDelta();
    /// True when a mouse button or a touch is down (any pointer held).
    static bool anyPointerHeld();

    // --- touches ---
    /// Number of touches in this frame, including those that ended in it.
    static int touchCount();
    /// The touch at index (0 is the oldest finger down). Throws std::out_of_range
    /// when index is not below touchCount().
    static Touch GetTouch(int index);
    /// True on platforms with a touch screen (phones) or once a touch was seen.
    static bool touchSupported();
    /// Whether the first touch also drives mouse button 0 and mousePosition (default true).
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // --- keys (Escape is also the phone's back key) ---
    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// True in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True in the frame the key went up.
    static bool GetKeyUp(KeyCode key);
    /// True while any key is held.
    static bool anyKey();
    /// True in a frame in which some key went down.
    static bool anyKeyDown();

    // --- simulated input: queued, applied at the start of the next frame ---
    /// Presses the primary pointer at a screen point: the first finger on a
    /// phone platform (Application::isMobilePlatform()), else the left mouse button.
    static void SimulatePress(Vector2 screenPixels);
    /// Moves the primary pointer (pressed or not) to a screen point.
    static void SimulateMove(Vector2 screenPixels);
    /// Releases the primary pointer where it is.
    static void SimulateRelease();
    /// Presses a mouse button at a screen point.
    static void SimulateMouseDown(Vector2 screenPixels, int button = 0);
    /// Moves the mouse to a screen point.
    static void SimulateMouseMove(Vector2 screenPixels);
    /// Releases a mouse button where the mouse is.
    static void SimulateMouseUp(int button = 0);
    /// Turns the wheel by the given steps (y > 0: up).
    static void SimulateScroll(Vector2 delta);
    /// Puts a finger down at a screen point; returns its fingerId.
    static int SimulateTouchBegin(Vector2 screenPixels);
    /// Moves a finger that is down.
    static void SimulateTouchMove(int fingerId, Vector2 screenPixels);
    /// Lifts a finger.
    static void SimulateTouchEnd(int fingerId);
    /// Presses a key.
    static void SimulateKeyDown(KeyCode key);
    /// Releases a key.
    static void SimulateKeyUp(KeyCode key);
    /// Releases every held button, touch and key (the window lost focus).
    static void SimulateReleaseAll();
    /// Number of queued events not yet applied (they wait for the next frame).
    static int pendingEventCount();

    /// Forgets all state and queued events (engine boot and shutdown).
    static void Reset();
};

}  // namespace engine
