/*
 * Switches pieces on and off through their 2D colliders, keeping no count of locks, so one unlock
 * undoes several.
 */
#include "minigames/shared/ColliderLock.h"

#include "engine/physics/Collider2D.h"

namespace minigames {

void ToggleCollider(engine::GameObject* piece, bool status) {
    // A list may hold refs whose object is gone; they end here.
    if (!piece) return;
    for (engine::Collider2D* collider : piece->GetComponents<engine::Collider2D>())
        collider->SetEnabled(status);
}

void LockPieces(const std::vector<engine::Ref<engine::GameObject>>& pieces) {
    for (const auto& piece : pieces) ToggleCollider(piece.get(), false);
}

void UnlockPieces(const std::vector<engine::Ref<engine::GameObject>>& pieces) {
    for (const auto& piece : pieces) ToggleCollider(piece.get(), true);
}

}  // namespace minigames
