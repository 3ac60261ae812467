/*
 * Draws one of the variants that are set and instantiates it as a child of the loader.
 */
#include "minigames/shared/VariantLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace minigames {

void VariantLoader::Start() {
    // Null entries are dropped before the draw: with three entries of which one is null, the other
    // two have an even chance.
    std::vector<engine::GameObject*> live;
    for (const auto& v : variants)
        if (v) live.push_back(v.get());
    if (live.empty()) {
        engine::Debug::LogError("Mini-game loader has no game to load: " + gameObject().name());
        return;
    }
    engine::GameObject* picked =
        live[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
    _current = engine::Ref<engine::GameObject>(engine::Instantiate(*picked, &transform()));
}

}  // namespace minigames
