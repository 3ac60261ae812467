#include "colouring/PaintingLevel_Scriptable.h"

#include <algorithm>

#include "colouring/ColouringResources.h"
#include "engine/core/GameObject.h"

namespace colouring {

void PaintingLevel_Scriptable::LoadResources() {
    for (PaintingLevelUIInfo& info : PaintingLevelUI) {
        for (engine::GameObject* t : ColouringResources::LoadAll(info.Path)) {
            if (std::find(info.levels.begin(), info.levels.end(), t->name()) == info.levels.end())
                info.levels.push_back(t->name());
        }
    }
    // Loaded templates stay loaded in this engine: there is nothing to release.
}

}  // namespace colouring
