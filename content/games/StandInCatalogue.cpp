/*
 * Registers catalogue entries whose templates are built when an entry is loaded: two names lead to
 * the jigsaw template, and two get a sorting slot each that offers the see-saw.
 */
#include "content/games/StandInCatalogue.h"

#include <memory>
#include <string>

#include "content/games/JigsawGame.h"
#include "content/games/SeeSawGame.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace content {
namespace {

void Register(const std::string& name, std::function<engine::GameObject*()> build) {
    engine::Assets::Register<engine::GameObject>(
        "Assets/GamePrefabs/Minigames/" + name + ".prefab", {"GamePrefabs"},
        [build]() -> std::shared_ptr<engine::GameObject> {
            engine::GameObject* t = build();
            if (!t) return nullptr;
            // The empty deleter makes the shared_ptr a mere view, so dropping the last one doesn't
            // destroy the template.
            return std::shared_ptr<engine::GameObject>(t, [](engine::GameObject*) {});
        });
}

}  // namespace

void RegisterStandInCatalogue() {
    Register("UpperObjectGame_0", JigsawGameTemplate);
    Register("LowerObjectGame_0", JigsawGameTemplate);
    for (const char* name : {"SortingGame_0", "SortingGame_1"}) {
        // Shared by all copies of the lambda, so a name's slot is built once.
        auto slot = std::make_shared<engine::Ref<engine::GameObject>>();
        Register(name, [name, slot]() -> engine::GameObject* {
            if (!*slot) *slot = &SortingSlotTemplate(name, {SeeSawGameTemplate()});
            return slot->get();
        });
    }
}

}  // namespace content
