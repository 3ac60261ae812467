// The loader of the sorting slot's template: on its first frame it picks one
// of its sorting games at random, builds that game's template (the others are
// never built) and instantiates it as its own child. It
// also holds the slot's spoken instruction, which the picked game plays once
// its entry is over.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "minigames/shared/VariantLoader.h"

/// Picks and instantiates one sorting game of the slot.
class SortingGameLoader final : public engine::ComponentOf<SortingGameLoader> {
public:
    /// The builders of this slot's sorting games (set by the template builder).
    std::vector<minigames::GameBuilder> gamePrefabs;
    /// The slot's spoken instruction (set by the template builder).
    std::shared_ptr<engine::AudioClip> instructionClip;

    /// The spoken instruction of the slot (null when none was set).
    std::shared_ptr<engine::AudioClip> GetInstructionClip() const { return instructionClip; }
    /// The game picked on the first frame (absent before its build has ended,
    /// or when the list is empty).
    engine::GameObject* currentGame() const { return _game.get(); }

    /// Starts the build of gamePrefabs[r], r uniform in [0, count); the
    /// template is instantiated as a child of this object once built (this
    /// frame when the build budget allows).
    void Start() override;
    std::string TypeName() const override { return "SortingGameLoader"; }

private:
    engine::Routine InstantiateWhenBuilt(engine::AssetHandle<engine::GameObject> build, int pick);
    void InstantiatePick(const engine::AssetHandle<engine::GameObject>& build, int pick);
    engine::Ref<engine::GameObject> _game;
};
