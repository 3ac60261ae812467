// The answers every game gives to the child's moves.
//   wrong: "try_again" and a shake of the piece along x (a position punch
//          of (0.2, 0, 0) over 0.75 s, vibrato 10, elasticity 1);
//   right: a scale punch of (0.2, 0.2, 0.2) over 0.5 s, vibrato 2,
//          elasticity 1 (the clip and the star are each game's own).
// Both punches end exactly where they started.
#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"

namespace minigames {

/// Name of the clip of a wrong move.
inline constexpr const char* WrongClip = "try_again";
/// The wrong shake: punch, seconds, vibrato, elasticity.
inline constexpr engine::Vector3 WrongPunch{0.2f, 0, 0};
inline constexpr float WrongPunchSeconds = 0.75f;
inline constexpr int WrongPunchVibrato = 10;
inline constexpr float WrongPunchElasticity = 1.0f;
/// The right pulse: punch, seconds, vibrato, elasticity.
inline constexpr engine::Vector3 RightPunch{0.2f, 0.2f, 0.2f};
inline constexpr float RightPunchSeconds = 0.5f;
inline constexpr int RightPunchVibrato = 2;
inline constexpr float RightPunchElasticity = 1.0f;

/// Plays "try_again" and shakes the piece; returns the shake.
engine::Tween WrongMove(engine::GameObject& piece);
/// The wrong shake alone (no sound).
engine::Tween ShakeWrong(engine::GameObject& piece);
/// Punches the piece's scale (no sound, no star); returns the punch.
engine::Tween PulseRight(engine::GameObject& piece);

}  // namespace minigames
