// The dinosaur mascot of the drag games: a colour-emoji dinosaur facing
// right on a child "Rig" that carries the animator, and the animator's
// states (walk while it comes in, idle, happy, a jumping loop, two wrong
// reactions; happy and both wrong states return to idle at their end).
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content {

/// The names of the mascot's states.
struct DinoStates {
    std::string idle, walking, jumping, happy, wrong1, wrong2;
};

/// The mascot's animator controller with those states (walking first).
std::shared_ptr<const engine::AnimatorController> DinoController(const std::string& name,
                                                                 const DinoStates& states);

/// The mascot under parent at the local position: returns its root (moved
/// by the games) and sets animator to the rig's animator.
engine::GameObject& BuildDino(engine::GameObject& parent, engine::Vector3 position,
                              const DinoStates& states, engine::Animator*& animator);

}  // namespace content
