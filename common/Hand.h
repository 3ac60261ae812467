// One tutorial-hand demonstration made by HandInstruction.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// The record of one hand: its object, the routine running its loop and its animator.
struct Hand {
    /// The hand instance; absent once the hand is hidden (or destroyed).
    engine::Ref<engine::GameObject> MObject;
    /// The routine that runs the current round of the demonstration loop.
    engine::RoutineHandle MRoutine;
    /// The first animator found on the hand instance or its children (may be absent).
    engine::Ref<engine::Animator> MAnimator;
};
