#include "content/games/GameTemplates.h"

#include <memory>

#include "content/audio/AudioLibrary.h"

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "minigames/balls/BallsGame.h"
#include "minigames/boat/BoatGame.h"
#include "minigames/egg/EggGame.h"
#include "minigames/jigsaw/JigsawGame.h"
#include "minigames/robot/RobotGame.h"
#include "minigames/rope/RopeGame.h"
#include "minigames/seesaw/SeeSawGame.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/VariantLoader.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/sorting/SortingGameLoader.h"
#include "minigames/tangram/TangramGame.h"
#include "minigames/tracing/TracingGame.h"
#include "minigames/upperlower/UpperLowerGame.h"

namespace content {
namespace {

// A slot template made once per slot name on its first load: a root whose
// loader holds the builders of the slot's games (no builder while the list
// is empty). No game is built here: the loader builds the one it picks.
using AttachLoader = void (*)(engine::GameObject& root, std::vector<minigames::GameBuilder> games);
TemplateBuilder Slot(std::string name, std::vector<TemplateBuilder> (*games)(),
                     AttachLoader attach) {
    if (games().empty()) return {};
    auto cache = std::make_shared<engine::Ref<engine::GameObject>>();
    return [name = std::move(name), games, attach, cache]() {
        if (!*cache) {
            std::vector<minigames::GameBuilder> builders;
            for (TemplateBuilder& build : games())
                if (build) builders.push_back(std::move(build));
            if (!builders.empty()) {
                engine::GameObject& root = engine::GameObject::CreateTemplate(name);
                attach(root, std::move(builders));
                *cache = engine::Ref<engine::GameObject>(root);
            }
        }
        return engine::TemplateBuild::Ready(cache->get());
    };
}

// An object slot: its VariantLoader picks one of the games.
TemplateBuilder VariantSlot(std::string name, std::vector<TemplateBuilder> (*games)()) {
    return Slot(std::move(name), games, [](engine::GameObject& root, auto builders) {
        root.AddComponent<minigames::VariantLoader>().variants = std::move(builders);
    });
}

// A sorting slot: its SortingGameLoader picks one of the sorting games and
// holds the slot's spoken instruction.
TemplateBuilder SortingSlot(std::string name, std::vector<TemplateBuilder> (*games)()) {
    return Slot(std::move(name), games, [](engine::GameObject& root, auto builders) {
        auto& loader = root.AddComponent<SortingGameLoader>();
        loader.gamePrefabs = std::move(builders);
        if (minigames::HasClipLibrary())
            loader.instructionClip = minigames::LibraryClip(SortingInstruction);
    });
}

}  // namespace

std::vector<TemplateBuilder> ObjectGames() {
    return {
        // one line per object game
        JigsawGameTemplate,
        ChargeRobotGameTemplate,
        TangramGameTemplate,
        BoatGameTemplate,
    };
}

std::vector<TemplateBuilder> SortingGames() {
    return {
        // one line per sorting game
        SeeSawGameTemplate,
        UpperLowerGameTemplate,
        RopeLettersGameTemplate,
    };
}

const std::vector<GameTemplate>& GameTemplates() {
    static const std::vector<GameTemplate> table = {
        // name                 labels            builder
        {"UpperTappingGame_0", GamePrefabLabels, EggGameTemplate},
        {"UpperTappingGame_1", GamePrefabLabels, BallsGameTemplate},
        {"LowerTappingGame_0", GamePrefabLabels, EggGameTemplate},
        {"LowerTappingGame_1", GamePrefabLabels, BallsGameTemplate},
        {"TracingGame_0", GamePrefabLabels, TracingGameTemplate},
        {"UpperObjectGame_0", GamePrefabLabels, VariantSlot("UpperObjectGame_0", ObjectGames)},
        {"LowerObjectGame_0", GamePrefabLabels, VariantSlot("LowerObjectGame_0", ObjectGames)},
        {"SortingGame_0", GamePrefabLabels, SortingSlot("SortingGame_0", SortingGames)},
        {"SortingGame_1", GamePrefabLabels, SortingSlot("SortingGame_1", SortingGames)},
    };
    return table;
}

std::string GameTemplateId(std::string_view name) {
    return "Assets/GamePrefabs/Minigames/" + std::string(name) + ".prefab";
}

const GameTemplate* FindGameTemplate(std::string_view name) {
    for (const GameTemplate& row : GameTemplates())
        if (row.name == name) return &row;
    return nullptr;
}

void RegisterGameTemplates() {
    // The builders find their clips in the game's audio library.
    minigames::SetClipFinder([](std::string_view name) -> std::shared_ptr<engine::AudioClip> {
        auto library = AudioLibrary::Shared();
        return library ? library->Find(name) : nullptr;
    });
    const std::vector<GameTemplate>& table = GameTemplates();
    for (size_t i = 0; i < table.size(); ++i) {
        const GameTemplate& row = table[i];
        // The loader matches keys inside identifiers; a name inside another
        // row's identifier would load the wrong game.
        for (size_t j = 0; j < table.size(); ++j)
            if (i != j && GameTemplateId(table[j].name).find(row.name) != std::string::npos)
                engine::Debug::LogError("Mini-game name " + row.name + " also matches " +
                                        table[j].name);
        // A slot whose games are not there yet is left out of the catalogue.
        if (!row.build) {
            engine::Debug::Log("Mini-game template not available yet: " + row.name);
            continue;
        }
        engine::Assets::RegisterBuild(GameTemplateId(row.name), row.labels, row.build);
    }
    engine::Assets::Register<engine::GameObject>(
        StarTemplateId, GamePrefabLabels, []() -> std::shared_ptr<engine::GameObject> {
            return std::shared_ptr<engine::GameObject>(&StarTemplate(), [](engine::GameObject*) {});
        });
}

}  // namespace content
