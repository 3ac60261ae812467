/*
 * Runs the five registration steps one after another, scenes first and game templates last,
 * keeping no state of its own.
 */
#include "content/Content.h"

#include "content/common/HandTemplate.h"
#include "content/demo/DemoScene.h"
#include "content/games/GameTemplates.h"
#include "content/scenes/Scenes.h"

namespace content {

void RegisterAll() {
    RegisterScenes();
    RegisterCategoryCatalogue();
    RegisterDemoScene();
    RegisterHandTemplate();
    RegisterGameTemplates();
}

}  // namespace content
