/*
 * Switches the mascot between two named animator states. Awake finds the animator, and both
 * reactions go through PlayState, which logs an error instead of playing when there is none.
 */
#include "minigames/boat/BoatGame_PlayerAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace boat {

void BoatGame_PlayerAnimation::Awake() {
    // An animator that is already set is kept.
    if (!animator) {
        if (engine::Animator* a = gameObject().GetComponentInChildren<engine::Animator>(true))
            animator = *a;
    }
}

void BoatGame_PlayerAnimation::CorrectAnimation() {
    PlayState(DancingState);
}

void BoatGame_PlayerAnimation::WrongAnimation() {
    PlayState(WrongState);
}

void BoatGame_PlayerAnimation::PlayState(const std::string& state) {
    if (engine::Animator* a = animator.get())
        a->Play(state);
    else
        engine::Debug::LogError("Boat game: the mascot has no animator");
}

}  // namespace boat
