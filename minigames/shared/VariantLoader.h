// The loader of a template that holds several games of one slot: on its
// first frame it draws one of its variants uniformly at random, builds that
// game's template (the others are never built) and instantiates it as its
// own child. The object slots use it; the sorting slot's loader does the same.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateBuild.h"

namespace minigames {

/// Starts the piecewise build of a game's template (made the first time,
/// returned every later time; null when the game cannot be built).
using GameBuilder = std::function<engine::TemplateBuild()>;

/// Starts a game's build through the asset loader's build budget (null
/// builder: a build with no template).
engine::AssetHandle<engine::GameObject> StartBuild(const GameBuilder& build);

/// Variant pick of a slot's template.
class VariantLoader final : public engine::ComponentOf<VariantLoader> {
public:
    /// The builders of the games to pick from (set by the template builder).
    std::vector<GameBuilder> variants;

    /// Picks a variant and starts its build; the instance follows when the
    /// build ends (this frame when the build budget allows). Logs an error
    /// when there is none or it cannot be built.
    void Start() override;
    /// The variant instantiated (null before its build has ended or when none).
    engine::GameObject* current() const { return _current.get(); }

private:
    engine::Routine InstantiateWhenBuilt(engine::AssetHandle<engine::GameObject> build);
    void InstantiatePick(const engine::AssetHandle<engine::GameObject>& build);
    engine::Ref<engine::GameObject> _current;
};

}  // namespace minigames
