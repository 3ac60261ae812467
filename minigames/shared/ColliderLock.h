// Locking pieces: a piece whose 2D collider is disabled touches nothing and
// takes no pointer events, so games lock their pieces while an animation
// plays and unlock them when it ends.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace minigames {

/// Sets the `enabled` flag of every 2D collider on the piece (not its
/// children) to status. A null piece is left alone.
void ToggleCollider(engine::GameObject* piece, bool status);
/// ToggleCollider(piece, false) on each live piece of the list.
void LockPieces(const std::vector<engine::Ref<engine::GameObject>>& pieces);
/// ToggleCollider(piece, true) on each live piece of the list.
void UnlockPieces(const std::vector<engine::Ref<engine::GameObject>>& pieces);

}  // namespace minigames
