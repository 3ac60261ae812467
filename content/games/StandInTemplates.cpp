/*
 * Builds a star template on the first call and hands the same object out afterwards, and offers a
 * helper that adds the ray caster component to a game's root.
 */
#include "content/games/StandInTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/standin/StandInKit.h"

namespace content {
namespace {
engine::Ref<engine::GameObject> g_star;
}

engine::GameObject& StarTemplate() {
    // The Ref is tested, so an emptied one leads to a new build.
    if (g_star) return *g_star;
    engine::GameObject& root = engine::GameObject::CreateTemplate("Star");
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Sprite::FromEmoji("\xE2\xAD\x90", 110));
    renderer.SetSortingLayerName("Foreground");
    renderer.SetSortingOrder(60);
    root.AddComponent<standin::StarBurst>();
    g_star = &root;
    return root;
}

void AddPointerRaycaster(engine::GameObject& root) {
    root.AddComponent<standin::CameraRaycast>();
}

}  // namespace content
