#include "content/Content.h"

#include "engine/Scene.h"

namespace content {

void RegisterAll() {
    engine::SceneManager::RegisterScene(0, "Scene0_Splash", [] {});
}

}  // namespace content
