// The loader of a template that holds several games of one slot: on its
// first frame it instantiates, as its own child, one of its variants drawn
// uniformly at random. The object slots and the sorting slot use it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace minigames {

/// Variant pick of a slot's template.
class VariantLoader final : public engine::ComponentOf<VariantLoader> {
public:
    /// The game templates to pick from (set in content).
    std::vector<engine::Ref<engine::GameObject>> variants;

    /// Picks and instantiates a variant; logs an error when there is none.
    void Start() override;
    /// The variant instantiated (null before the first frame or when none).
    engine::GameObject* current() const { return _current.get(); }

private:
    engine::Ref<engine::GameObject> _current;
};

}  // namespace minigames
