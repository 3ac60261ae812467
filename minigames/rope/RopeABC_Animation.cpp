/*
 * Counts the reactions asked of a mascot and sets the matching trigger on the animator that Start
 * found among its children.
 */
#include "minigames/rope/RopeABC_Animation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace rope {

void RopeABC_Animation::Start() {
    if (engine::Animator* a = gameObject().GetComponentInChildren<engine::Animator>(true))
        animator = *a;
}

void RopeABC_Animation::RightAnimation() {
    // Counted before the animator is looked at, so the count rises even when Fire can only log an
    // error.
    ++_right;
    Fire(RightTrigger);
}

void RopeABC_Animation::WrongAnimation() {
    ++_wrong;
    Fire(WrongTrigger);
}

void RopeABC_Animation::Fire(const std::string& trigger) {
    if (engine::Animator* a = animator.get())
        a->SetTrigger(trigger);
    else
        engine::Debug::LogError("Rope letters: a mascot has no animator");
}

}  // namespace rope
