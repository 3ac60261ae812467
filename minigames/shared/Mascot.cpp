/*
 * Plays a reaction by tweening the mascot's root and driving its animator, then brings back the
 * resting position, scale and idle state. Awake records that pose, so it must run before the first
 * reaction. Each reaction cancels the one in progress and leaves a timed routine to end it.
 */
#include "minigames/shared/Mascot.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"

namespace minigames {

void Mascot::Awake() {
    _restPosition = transform().localPosition();
    _restScale = transform().localScale();
}

void Mascot::ShowRight() {
    ++_rightCount;
    React(right, true);
}

void Mascot::ShowWrong() {
    ++_wrongCount;
    React(wrong, false);
}

void Mascot::React(const MascotReaction& reaction, bool isRight) {
    // The old routine would otherwise wake during the new reaction and cut it short.
    StopRoutine(_routine);
    engine::Transform& t = transform();
    engine::Tweens::Kill(gameObject());
    // A killed tween can leave the root in mid-hop, so the pose is reset before new motion starts
    // from it.
    t.SetLocalPosition(_restPosition);
    t.SetLocalScale(_restScale);

    float seconds = reaction.seconds;
    if (engine::Animator* a = animator.get()) {
        if (!reaction.trigger.empty())
            a->SetTrigger(reaction.trigger);
        else if (!reaction.state.empty())
            a->Play(reaction.state);
        if (seconds <= 0 && reaction.trigger.empty()) seconds = a->GetCurrentStateLength();
    }
    // Covers a missing animator and a trigger given without a duration, where no state length was
    // read.
    if (seconds <= 0) seconds = 1.0f;

    if (isRight) {
        // A hop: up and back, with a squash of the scale.
        engine::Sequence hop = engine::Tweens::NewSequence();
        // With seconds = 1 the root rises 0.6 in 0.3 s and falls in 0.3 s, while the scale punch
        // spans the same 0.6 s.
        hop.Append(engine::Tweens::LocalMoveY(t, _restPosition.y + 0.6f, seconds * 0.3f)
                       .SetEase(engine::Ease::OutQuad));
        hop.Append(engine::Tweens::LocalMoveY(t, _restPosition.y, seconds * 0.3f)
                       .SetEase(engine::Ease::InQuad));
        engine::Tweens::PunchScale(t, _restScale * 0.15f, seconds * 0.6f, 2, 1);
    } else {
        engine::Tweens::PunchRotation(t, 12.0f, seconds * 0.6f, 8, 1);
    }
    _reacting = true;
    _routine = StartRoutine(ReturnToIdle(seconds));
}

engine::Routine Mascot::ReturnToIdle(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    transform().SetLocalPosition(_restPosition);
    transform().SetLocalScale(_restScale);
    if (engine::Animator* a = animator.get(); a && !idleState.empty()) a->Play(idleState);
    _reacting = false;
}

}  // namespace minigames
