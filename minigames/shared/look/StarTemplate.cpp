/*
 * Builds the star template on the first call and keeps a reference to it, so later calls return
 * the same object.
 */
#include "minigames/shared/look/StarTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/shared/StarBurst.h"

namespace content {
namespace {
engine::Ref<engine::GameObject> g_star;
}

engine::GameObject& StarTemplate() {
    if (g_star) return *g_star;
    engine::GameObject& root = engine::GameObject::CreateTemplate("Star");
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Sprite::FromEmoji("\xE2\xAD\x90", 110));  // star
    renderer.SetSortingLayerName("Foreground");
    renderer.SetSortingOrder(60);
    root.AddComponent<minigames::StarBurst>();
    // Stored once the renderer and StarBurst are in place, so the early return above hands out a
    // complete star.
    g_star = engine::Ref<engine::GameObject>(root);
    return root;
}

}  // namespace content
