#include "content/Content.h"

#include "content/common/HandTemplate.h"
#include "content/demo/DemoScene.h"
#include "content/games/TracingGame.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace content {

void RegisterAll() {
    RegisterScenes();
    RegisterCategoryCatalogue();
    RegisterDemoScene();
    RegisterHandTemplate();
    engine::Assets::Register<engine::GameObject>(
        "Assets/GamePrefabs/Minigames/TracingGame_0.prefab", {"GamePrefabs"}, [] {
            engine::GameObject* t = TracingGameTemplate();
            return std::shared_ptr<engine::GameObject>(t, [](engine::GameObject*) {});
        });
}

}  // namespace content
