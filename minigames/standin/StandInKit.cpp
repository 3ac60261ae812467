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
    if (sounds && services) services->PlaySound(sounds->GetAudioClip(name));
}

}  // namespace standin
