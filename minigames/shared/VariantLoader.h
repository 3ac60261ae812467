// The loader of a template that holds several games of one slot: on its
// first frame it draws one of its variants uniformly at random, builds that
// game's template (the others are never built) and instantiates it as its
// own child. The object slots use it; the sorting slot's loader does the same.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace minigames {

/// Builds a game's template on its first call and returns it on every call
/// (null when the game cannot be built).
using GameBuilder = std::function<engine::GameObject*()>;

/// Variant pick of a slot's template.
class VariantLoader final : public engine::ComponentOf<VariantLoader> {
public:
    /// The builders of the games to pick from (set in content).
    std::vector<GameBuilder> variants;

    /// Picks a variant, builds its template and instantiates it; logs an
    /// error when there is none or it cannot be built.
    void Start() override;
    /// The variant instantiated (null before the first frame or when none).
    engine::GameObject* current() const { return _current.get(); }

private:
    engine::Ref<engine::GameObject> _current;
};

}  // namespace minigames
