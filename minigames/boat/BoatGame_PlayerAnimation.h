// The boat game's dinosaur mascot: dances at a right drop, droops at a wrong one.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace boat {

/// The mascot's reactions, on the mascot's root.
class BoatGame_PlayerAnimation final : public engine::ComponentOf<BoatGame_PlayerAnimation> {
public:
    static inline const std::string DancingState = "Pimbo_Dino_Abc_Dancing";
    static inline const std::string WrongState = "Pimbo_Dino_Abc_Wrong";

    /// The first animation controller among the mascot's children (taken on wake).
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    /// Plays the dancing state.
    void CorrectAnimation();
    /// Plays the wrong state.
    void WrongAnimation();

private:
    void PlayState(const std::string& state);
};

}  // namespace boat
