#include "minigames/shared/VariantLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace minigames {

void VariantLoader::Start() {
    if (variants.empty()) {
        engine::Debug::LogError("Mini-game loader has no game to load: " + gameObject().name());
        return;
    }
    const GameBuilder& build =
        variants[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(variants.size())))];
    engine::GameObject* picked = build ? build() : nullptr;
    if (!picked) {
        engine::Debug::LogError("Mini-game loader could not build its pick: " +
                                gameObject().name());
        return;
    }
    _current = engine::Ref<engine::GameObject>(engine::Instantiate(*picked, &transform()));
}

}  // namespace minigames
