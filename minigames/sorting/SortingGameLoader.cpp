#include "minigames/sorting/SortingGameLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

void SortingGameLoader::Start() {
    if (gamePrefabs.empty()) {
        engine::Debug::LogError("SortingGameLoader: no sorting game to pick on " + name());
        return;
    }
    const int r = engine::Random::Range(0, static_cast<int>(gamePrefabs.size()));
    const minigames::GameBuilder& build = gamePrefabs[static_cast<size_t>(r)];
    const engine::GameObject* prefab = build ? build() : nullptr;
    if (!prefab) {
        engine::Debug::LogError("SortingGameLoader: sorting game " + std::to_string(r) + " of " +
                                name() + " is missing");
        return;
    }
    _game = &engine::Instantiate(*prefab, &transform());
}
