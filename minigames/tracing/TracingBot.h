// The bot of the tracing game: draws each stroke like a child would, through
// the engine's simulated input. It presses on the stroke's point, holds it
// until the press becomes a drag, then carries it along the stroke with a
// seeded wobble that stays inside the band, at an uneven speed, pausing now
// and then, and lets go on the end zone; the dot of i and j is tapped.
// With a wrong move owed it first strays off the band in the middle of the
// first stroke (the point goes back) and starts that stroke again.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "minigames/shared/bots/GameBot.h"
#include "minigames/tracing/AlphabetPathHandler.h"

namespace autoplay {

/// How the tracing bot draws.
struct TracingBotStyle {
    uint32_t seed = 1;          ///< seed of the wobble, speed and pauses
    float wobble = 0.35f;       ///< largest sideways offset from the stroke, world units
    float minSpeed = 2.0f;      ///< slowest drawing speed, world units per second
    float maxSpeed = 9.0f;      ///< fastest drawing speed, world units per second
    float pauseChance = 0.02f;  ///< chance per moving frame of a pause
    int wrongMoves = 0;         ///< strays off the band to make before tracing properly
};

/// Plays one tracing letter, one frame at a time. The finger's every step is
/// its own (it draws curves, not BotInput's straight drags), so BotInput
/// stays free and the driver calls Step on every frame.
class TracingBot final : public GameBot {
public:
    /// For the registry: the style's defaults, the options' wrong moves and
    /// a seed from the shared random generator (a run's --seed repeats it).
    TracingBot(AlphabetPathHandler& handler, BotOptions options);
    TracingBot(AlphabetPathHandler& handler, TracingBotStyle style);

    /// Plays this frame's part (simulated input for the coming frame).
    void Step(BotInput& input) override;
    /// The same without the driver's input (tests, benchmarks).
    void Step();
    /// True once every stroke is done.
    bool done() const;
    /// Strokes done so far (grows as the game moves on).
    int progress() const override;

private:
    enum class Phase { Idle, Hold, Move, Settle, Release, Rest };
    void Begin();
    void Press(engine::Vector3 world);
    void MoveTo(engine::Vector3 world);
    void Release();
    float Uniform(float lo, float hi);

    engine::Ref<AlphabetPathHandler> _handler;
    TracingBotStyle _style;
    std::mt19937 _rng;
    Phase _phase = Phase::Idle;
    int _frames = 0;                     // frames left in the phase
    int _stroke = -1;                    // the stroke being drawn
    std::vector<engine::Vector2> _line;  // its centre line, world units
    float _length = 0;
    float _along = 0;  // distance drawn along the line
    float _speed = 0;  // current speed, world units per second
    float _side = 0;   // current sideways offset, world units
    float _sideTarget = 0;
    bool _stray = false;  // this attempt strays off the band
};

}  // namespace autoplay
