/*
 * Switches one object's collider and returns normally on failure, so a caller's loop can continue.
 */
#include "common/Library/Extensions/CollectionsExtension.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"

namespace common_detail {

void SetFirstCollider2DEnabled(engine::GameObject* object, bool enabled) {
    if (!object) {
        engine::Debug::LogError("CustomExtensions: GameObject = null\nthe object is absent");
        return;
    }
    // One collider is fetched, so further ones on the same object keep their state.
    engine::Collider2D* collider = object->GetComponent<engine::Collider2D>();
    if (!collider) {
        engine::Debug::LogError("CustomExtensions: GameObject = " + object->name() +
                                "\nthe object has no 2D collider");
        return;
    }
    collider->SetEnabled(enabled);
}

}  // namespace common_detail
