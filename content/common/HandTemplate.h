// The tutorial hand's template: a pointing-hand picture that presses, holds
// and taps, for the HandInstruction object of the game screen.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// Identifier of the hand template in the asset catalogue ("GamePrefabs").
inline constexpr const char* HandTemplateId = "Assets/GamePrefabs/Common/Hand.prefab";

/// The hand template (built once, then shared): a root the demonstrations
/// move, with a "Picture" child drawn above the pieces that carries the
/// hand's animator. The fingertip sits at the root's position.
engine::GameObject& HandTemplate();

/// Registers the template in the catalogue under HandTemplateId.
void RegisterHandTemplate();

}  // namespace content
