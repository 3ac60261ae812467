/*
 * Draws one builder at random, has its template built and instantiates the result under the
 * loader's own transform. A build that is already done is used at once, otherwise a routine waits
 * for it; both paths end in InstantiatePick, which also deals with a build that gave nothing.
 */
#include "minigames/shared/VariantLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace minigames {

engine::AssetHandle<engine::GameObject> StartBuild(const GameBuilder& build) {
    return engine::Assets::BuildAsync(build ? build() : engine::TemplateBuild::Ready(nullptr));
}

void VariantLoader::Start() {
    if (variants.empty()) {
        engine::Debug::LogError("Mini-game loader has no game to load: " + gameObject().name());
        return;
    }
    // The index stays valid only with an exclusive upper bound: three variants give 0, 1 or 2.
    const int pick = engine::Random::Range(0, static_cast<int>(variants.size()));
    engine::AssetHandle<engine::GameObject> build = StartBuild(variants[static_cast<size_t>(pick)]);
    if (build.IsDone())
        InstantiatePick(build);
    else
        StartRoutine(InstantiateWhenBuilt(build));
}

// The handle is taken by value because the routine outlives Start, whose local handle a reference
// would leave dangling.
engine::Routine VariantLoader::InstantiateWhenBuilt(engine::AssetHandle<engine::GameObject> build) {
    co_await build;
    InstantiatePick(build);
}

void VariantLoader::InstantiatePick(const engine::AssetHandle<engine::GameObject>& build) {
    std::shared_ptr<engine::GameObject> picked = build.Result();
    if (!picked) {
        engine::Debug::LogError("Mini-game loader could not build its pick: " +
                                gameObject().name());
        return;
    }
    _current = engine::Ref<engine::GameObject>(engine::Instantiate(*picked, &transform()));
}

}  // namespace minigames
