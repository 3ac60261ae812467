#include "content/Content.h"

#include "content/scenes/Scenes.h"

namespace content {

void RegisterAll() {
    RegisterScenes();
    RegisterCategoryCatalogue();
}

}  // namespace content
