// The splash's title animation: the letters A, B and C drop in one by one
// and bounce over a sunny sky, the game's name grows in under them, two
// dinosaurs walk in and one waves, stars pop around the title, a cloud
// drifts. The splash video is rendered from it (tools/splash), and where a
// build plays no video the splash screen draws it live.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace SplashTitle {

/// The animation's length, seconds.
inline constexpr float Seconds = 2.5f;
/// The shape of its frame (the video's 1280 x 720), which fills the screen
/// whatever the screen's shape: the video is stretched to the screen, and
/// the animation drawn live is drawn stretched the same way.
inline constexpr float Aspect = 16.0f / 9.0f;
/// The sky behind it (the camera's background) and the band of grass along the bottom.
inline constexpr engine::Color Sky = engine::Color::FromBytes(140, 212, 255);
inline constexpr engine::Color Grass = engine::Color::FromBytes(120, 205, 90);
/// The grass band's size in world units and its centre's height (at the
/// camera's orthographic size of 7.2).
inline constexpr float GrassWidth = 28, GrassHeight = 4, GrassY = -7.6f;

/// Makes the animation's pictures (everything over the sky and the grass)
/// under a new root object "Splash Title", with their tweens started: the
/// animation plays from now on the game's clock.
engine::GameObject& Build();

}  // namespace SplashTitle
