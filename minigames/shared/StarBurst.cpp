/*
 * Places copies of a star template in the scene and runs the animation that ends with the copy
 * destroying itself. The spawners hand back the star at once; growth, spin, fade and removal begin
 * in its Start, so a caller needs no timer for it.
 */
#include "minigames/shared/StarBurst.h"

#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/render/SpriteRenderer.h"

namespace minigames {

engine::GameObject* SpawnStar(const engine::GameObject* starTemplate, engine::Vector3 position) {
    if (!starTemplate) {
        engine::Debug::LogError("Mini-game has no star template to spawn");
        return nullptr;
    }
    return &engine::Instantiate(*starTemplate, position, 0.0f);
}

engine::GameObject* SpawnStarAtDepth(const engine::GameObject* starTemplate,
                                     engine::Vector3 position, float z) {
    position.z = z;
    return SpawnStar(starTemplate, position);
}

void StarBurst::Start() {
    engine::Transform& t = transform();
    // The animation is relative to the template's own scale: a star at scale 2 starts at 0.6 and
    // grows towards 2.8.
    const engine::Vector3 full = t.localScale();
    t.SetLocalScale(full * 0.3f);
    engine::Tweens::Scale(t, full * 1.4f, StarLifetime).SetEase(engine::Ease::OutBack);
    engine::Tweens::LocalRotateZ(t, 120.0f, StarLifetime);
    // The sprites keep their alpha for the first 0.45 s and fade over the last 0.45 s, so the fade
    // ends as the object is destroyed.
    for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
        engine::Tweens::Fade(*r, 0.0f, StarLifetime * 0.5f).SetDelay(StarLifetime * 0.5f);
    engine::Destroy(&gameObject(), StarLifetime);
}

}  // namespace minigames
