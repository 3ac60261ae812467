/*
 * Picks one builder, starts its build and places the result under this object. Start and
 * InstantiateWhenBuilt both end in InstantiatePick, so a missing template is handled in one place.
 */
#include "minigames/sorting/SortingGameLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

void SortingGameLoader::Start() {
    if (gamePrefabs.empty()) {
        engine::Debug::LogError("SortingGameLoader: no sorting game to pick on " + name());
        return;
    }
    // The upper bound is excluded: three games give 0, 1 or 2.
    const int r = engine::Random::Range(0, static_cast<int>(gamePrefabs.size()));
    engine::AssetHandle<engine::GameObject> build =
        minigames::StartBuild(gamePrefabs[static_cast<size_t>(r)]);
    // A finished build is used at once, without a routine; otherwise the routine holds its own
    // handle while it waits.
    if (build.IsDone())
        InstantiatePick(build, r);
    else
        StartRoutine(InstantiateWhenBuilt(build, r));
}

engine::Routine SortingGameLoader::InstantiateWhenBuilt(
    engine::AssetHandle<engine::GameObject> build, int pick) {
    co_await build;
    InstantiatePick(build, pick);
}

void SortingGameLoader::InstantiatePick(const engine::AssetHandle<engine::GameObject>& build,
                                        int pick) {
    std::shared_ptr<engine::GameObject> prefab = build.Result();
    // After a failed build _game stays unset, so currentGame() remains null.
    if (!prefab) {
        engine::Debug::LogError("SortingGameLoader: sorting game " + std::to_string(pick) + " of " +
                                name() + " is missing");
        return;
    }
    _game = &engine::Instantiate(*prefab, &transform());
}
