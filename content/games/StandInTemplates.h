// Stand-ins for the shared star template and the camera ray caster until
// the mini-games' common kit provides them.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// A star that grows, spins and fades, then removes itself (built once).
engine::GameObject& StarTemplate();
/// Puts on the root the component that gives the main camera a 2D ray
/// caster while the game lives, so that pointer events reach its pieces.
void AddPointerRaycaster(engine::GameObject& root);

}  // namespace content
