// The screen the game draws on: its size in pixels, the safe area clear of
// notches and system bars, and the full-screen switch. Screen pixels have
// their origin at the bottom-left corner, y up, like every screen position
// in the engine (pointer positions, Camera::WorldToScreenPoint).
//
// Without a window the screen keeps the size it was given (1280 x 720 by
// default), so headless runs and tests lay out and draw exactly as on a
// display of that size; tests set sizes and safe areas of phones with
// SetResolution and SetSafeArea.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Facts about the display. Main thread only.
class Screen {
public:
    /// Width of the drawing area, pixels.
    static int width();
    /// Height of the drawing area, pixels.
    static int height();
    /// The part of the screen clear of notches and bars: pixels, origin
    /// bottom-left. The whole screen unless the platform or a test says otherwise.
    static Rect safeArea();
    /// Dots per inch of the display (96 on desktops without a better answer).
    static float dpi();
    /// True while the window fills the display.
    static bool fullScreen();

    /// Asks for a drawing area of width x height pixels (sizes below 1
    /// become 1). With a window on a desktop the window is resized; without
    /// one (headless) the size is taken as is.
    static void SetResolution(int width, int height);
    /// Switches full screen on or off (no effect without a window).
    static void SetFullScreen(bool on);
    /// Replaces the safe area the platform reports (tests of phone layouts).
    static void SetSafeArea(Rect area);
    /// Returns to the platform's safe area.
    static void ResetSafeArea();
    /// Sets the reported dots per inch.
    static void SetDpi(float dpi);

    /// Records the size the window's drawing area has now (window code only).
    static void ReportSize(int width, int height);
    /// Back to 1280 x 720, no safe-area override (tests).
    static void Reset();
};

}  // namespace engine
