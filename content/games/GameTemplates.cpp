#include "content/games/GameTemplates.h"

#include <memory>

#include "content/audio/AudioLibrary.h"

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "minigames/GameTable.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/VariantLoader.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/sorting/SortingGameLoader.h"

namespace content {
namespace {

// How a slot of the game screen is filled.
enum class Fill {
    One,      // by the one game that names it: that game's template is the slot's
    Variant,  // by one of the games that name it, picked by the slot's VariantLoader
    Sorting,  // the same through a SortingGameLoader, which holds the spoken instruction
};

struct Slot {
    const char* name;
    Fill fill;
};

// Every slot, in registration order; the game table says which games fill each.
constexpr Slot Slots[] = {
    {"UpperTappingGame_0", Fill::One},    {"UpperTappingGame_1", Fill::One},
    {"LowerTappingGame_0", Fill::One},    {"LowerTappingGame_1", Fill::One},
    {"TracingGame_0", Fill::One},         {"UpperObjectGame_0", Fill::Variant},
    {"LowerObjectGame_0", Fill::Variant}, {"SortingGame_0", Fill::Sorting},
    {"SortingGame_1", Fill::Sorting},
};

// A slot template made once per slot name on its first load: a root whose
// loader holds the builders of the slot's games (no builder while the list
// is empty). No game is built here: the loader builds the one it picks.
using AttachLoader = void (*)(engine::GameObject& root, std::vector<minigames::GameBuilder> games);
TemplateBuilder PickingSlot(std::string name, std::vector<TemplateBuilder> games,
                            AttachLoader attach) {
    if (games.empty()) return {};
    auto cache = std::make_shared<engine::Ref<engine::GameObject>>();
    return [name = std::move(name), games = std::move(games), attach, cache]() {
        if (!*cache) {
            engine::GameObject& root = engine::GameObject::CreateTemplate(name);
            attach(root, games);
            *cache = engine::Ref<engine::GameObject>(root);
        }
        return engine::TemplateBuild::Ready(cache->get());
    };
}

// An object slot: its VariantLoader picks one of the games.
void AttachVariantLoader(engine::GameObject& root, std::vector<minigames::GameBuilder> games) {
    root.AddComponent<minigames::VariantLoader>().variants = std::move(games);
}

// A sorting slot: its SortingGameLoader picks one of the sorting games and
// holds the slot's spoken instruction.
void AttachSortingLoader(engine::GameObject& root, std::vector<minigames::GameBuilder> games) {
    auto& loader = root.AddComponent<SortingGameLoader>();
    loader.gamePrefabs = std::move(games);
    if (minigames::HasClipLibrary())
        loader.instructionClip = minigames::LibraryClip(SortingInstruction);
}

// The builder of a slot filled by one game: that game's own builder.
TemplateBuilder OneGame(const std::string& name, std::vector<TemplateBuilder> games) {
    if (games.empty()) return {};
    if (games.size() > 1)
        engine::Debug::LogError("Slot " + name + " holds one game, but " +
                                std::to_string(games.size()) +
                                " games may fill it; the first one is used");
    return games.front();
}

TemplateBuilder SlotBuilder(const Slot& slot) {
    std::vector<TemplateBuilder> games = minigames::GamesFor(slot.name);
    switch (slot.fill) {
        case Fill::One:
            return OneGame(slot.name, std::move(games));
        case Fill::Variant:
            return PickingSlot(slot.name, std::move(games), AttachVariantLoader);
        case Fill::Sorting:
            return PickingSlot(slot.name, std::move(games), AttachSortingLoader);
    }
    return {};
}

}  // namespace

std::vector<TemplateBuilder> ObjectGames() {
    return minigames::GamesFor("UpperObjectGame_0");
}

std::vector<TemplateBuilder> SortingGames() {
    return minigames::GamesFor("SortingGame_0");
}

const std::vector<GameTemplate>& GameTemplates() {
    static const std::vector<GameTemplate> table = [] {
        std::vector<GameTemplate> rows;
        for (const Slot& slot : Slots)
            rows.push_back({slot.name, GamePrefabLabels, SlotBuilder(slot)});
        return rows;
    }();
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
    // A game naming a slot that does not exist would never be played.
    for (const minigames::GameEntry& game : minigames::GameTable())
        for (const std::string& slot : game.slots)
            if (!FindGameTemplate(slot))
                engine::Debug::LogError("Mini-game " + game.name + " names no slot: " + slot);
    engine::Assets::Register<engine::GameObject>(
        StarTemplateId, GamePrefabLabels, []() -> std::shared_ptr<engine::GameObject> {
            return std::shared_ptr<engine::GameObject>(&StarTemplate(), [](engine::GameObject*) {});
        });
}

}  // namespace content
