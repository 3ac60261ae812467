// The engine showcase scene (--scene demo): one place that shows every
// engine feature working together.
#pragma once

namespace content {

/// Scene number of the showcase.
inline constexpr int DemoSceneNumber = 90;

/// Builds the showcase into the scene being loaded: sprites, a world label,
/// emoji pictures, falling physics bodies on a floor, a concave letter whose
/// traced collider catches balls, a rope holding a letter, an arrow running
/// along a Bézier path, a tween sequence, and an interface with a button
/// that plays a sound, a toggle and a paged scroll view.
void BuildDemoScene();

/// Registers the showcase as scene DemoSceneNumber ("Demo").
void RegisterDemoScene();

}  // namespace content
