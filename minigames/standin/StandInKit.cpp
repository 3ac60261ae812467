/*
 * Spawns stars, singly or scattered over the visible screen, and plays clips by name, doing
 * nothing when the template, camera or service it needs is absent. The star component animates and
 * destroys its own object, so the spawners keep no handle to it. The ray caster component works on
 * the main camera's object, not its own, and therefore has to undo its change when it is
 * destroyed.
 */
#include "minigames/standin/StandInKit.h"

#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "flow/SoundLoader.h"
#include "services/PluginManager.h"

namespace standin {

void SpawnStar(const engine::GameObject* star, engine::Vector3 position) {
    if (star) engine::Instantiate(*star, position, 0);
}

void StarShower(const engine::GameObject* star, int count) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vector3 origin = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 top = camera->ScreenToWorldPoint({0, h, 0});
    const engine::Vector3 right = camera->ScreenToWorldPoint({w, 0, 0});
    for (int i = 0; i < count; ++i) {
        const float y = engine::Random::Range(origin.y, top.y);
        const float x = engine::Random::Range(origin.x, right.x);
        SpawnStar(star, {x, y, 0});
    }
}

void PlayClip(const std::string& name) {
    SoundLoader* sounds = SoundLoader::Instance();
    PluginManager* services = PluginManager::Instance();
    // Both singletons are needed: one finds the clip by its name, the other plays it.
    if (sounds && services) services->PlaySound(sounds->GetAudioClip(name));
}

}  // namespace standin

#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/render/SpriteRenderer.h"

namespace standin {

void StarBurst::Start() {
    engine::Transform& t = transform();
    // The starting scale is absolute, so whatever scale the template had is overwritten.
    t.SetLocalScale({0.3f, 0.3f, 1});
    engine::Tweens::Scale(t, 1.2f, 0.9f).SetEase(engine::Ease::OutBack);
    engine::Tweens::RotateZ(t, 180, 0.9f);
    // InQuad keeps the star visible for longer: halfway through, at 0.45 s, just a quarter of the
    // fade is done.
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>())
        engine::Tweens::Fade(*r, 0, 0.9f).SetEase(engine::Ease::InQuad);
    engine::Destroy(&gameObject(), 0.9f);
}

void CameraRaycast::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // When the camera already has a ray caster, _raycaster stays empty, so OnDestroy leaves that
    // one in place for its other users.
    if (camera->gameObject().GetComponent<engine::Physics2DRaycaster>()) return;
    _raycaster = &camera->gameObject().AddComponent<engine::Physics2DRaycaster>();
}

void CameraRaycast::OnDestroy() {
    if (_raycaster) engine::Destroy(_raycaster.get());
}

}  // namespace standin
