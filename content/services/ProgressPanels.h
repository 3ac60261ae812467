// The set-up of what the services show of a child's progress: the parent's
// page on the common canvas, its button beside the settings card, and the
// break screen of the daily play-time limit on a canvas of its own, under
// the common canvas so that the parental gate opens over it.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BreakScreenHandler;
class ParentPageHandler;

namespace content {

/// Sorting order of the break screen's canvas: over every screen, under the
/// common canvas's panels (the gate) and the transition.
inline constexpr int BreakCanvasOrder = 700;

/// The parent's page panel on the common canvas, wired to its handler.
void BuildParentPage(engine::Transform& canvas, ParentPageHandler& page);
/// The button beside the settings card that opens the parent's page behind the gate.
void BuildParentPageButton(engine::GameObject& settingsPanel);
/// The break screen's canvas under root, wired to its handler.
void BuildBreakScreen(engine::Transform& root, BreakScreenHandler& breaks);

}  // namespace content
