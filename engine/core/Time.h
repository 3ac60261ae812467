// Game time. Everything in game code that waits or animates reads these
// values, never a wall clock, so that a headless run on the virtual clock is
// exact and a paused game (time scale 0) stands still.
#pragma once

namespace engine {

/// The engine's clocks for the current frame. Written only by the engine.
class Time {
public:
    /// Scaled game time in seconds since start, at the start of this frame.
    static float time() { return static_cast<float>(_time); }
    /// The same in double precision (used by timers so that waits are exact).
    static double timeAsDouble() { return _time; }
    /// Scaled duration of this frame, seconds.
    static float deltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    /// Unscaled duration of this frame, seconds.
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    /// Unscaled time since start, seconds.
    static float unscaledTime() { return static_cast<float>(_unscaledTime); }
    /// Duration of one fixed (physics) step, seconds. 0.02 by default.
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    /// Sets the fixed step, seconds (> 0).
    static void SetFixedDeltaTime(float s) {
        if (s > 0) _fixedDeltaTime = s;
    }
    /// Factor between real and game time; 0 pauses the game.
    static float timeScale() { return _timeScale; }
    /// Sets the time scale (>= 0).
    static void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    /// Number of frames started since the engine booted.
    static long frameCount() { return _frameCount; }
    /// True while fixed steps run.
    static bool inFixedTimeStep() { return _inFixedStep; }

private:
    friend class Engine;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _timeScale = 1;
    static inline long _frameCount = 0;
    static inline bool _inFixedStep = false;
};

}  // namespace engine
