#include "content/Content.h"

#include "content/demo/DemoScene.h"
#include "content/scenes/Scenes.h"

namespace content {

void RegisterAll() {
    RegisterScenes();
    RegisterCategoryCatalogue();
    RegisterDemoScene();
}

}  // namespace content
