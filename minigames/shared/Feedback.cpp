/*
 * Builds the shared right and wrong responses as punch tweens from the header's constants and
 * returns each tween to the caller.
 */
#include "minigames/shared/Feedback.h"

#include "minigames/shared/GameSounds.h"

namespace minigames {

engine::Tween ShakeWrong(engine::GameObject& piece) {
    return engine::Tweens::PunchPosition(piece.transform(), WrongPunch, WrongPunchSeconds,
                                         WrongPunchVibrato, WrongPunchElasticity);
}

engine::Tween WrongMove(engine::GameObject& piece) {
    // The result is ignored, so the shake starts even when no clip could be played.
    PlayClip(WrongClip);
    return ShakeWrong(piece);
}

engine::Tween PulseRight(engine::GameObject& piece) {
    return engine::Tweens::PunchScale(piece.transform(), RightPunch, RightPunchSeconds,
                                      RightPunchVibrato, RightPunchElasticity);
}

}  // namespace minigames
