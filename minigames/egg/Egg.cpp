/*
 * Turns taps into moves of the egg game. Start routes each tap to ClickAction, which hides the
 * tutorial hand; a blank egg then shakes once its roll is over, while a letter egg asks the
 * manager to break it.
 */
#include "minigames/egg/Egg.h"

#include "engine/core/GameObject.h"
#include "minigames/egg/Manager.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"

namespace egg {

void Egg::Start() {
    manager = gameObject().GetComponentInParent<Manager>();
    ClickHandler* click = gameObject().GetComponent<ClickHandler>();
    if (!click) click = &gameObject().AddComponent<ClickHandler>();
    click->SetAction([this](engine::GameObject*) { ClickAction(); }, this);
    clickHandler = click;
}

void Egg::ClickAction() {
    Manager* game = manager.get();
    if (game) game->HideInstruction();
    if (blankEgg) {
        minigames::PlayClip(minigames::WrongClip);
        StartRoutine(ShakeWhenSettled());
        return;
    }
    // Set before the routine starts, so a second tap in the 0.1 s before the egg is destroyed
    // cannot bring out another shell and bird.
    if (_cracking || !game) return;
    _cracking = true;
    minigames::PlayClip("taptheeggs_eggcracking");
    // Runs on the manager, because the routine destroys this egg partway through and still has to
    // spawn the bird.
    game->StartRoutine(
        game->SpawnBrokenEgg(eggNumber, engine::Ref<engine::GameObject>(gameObject())));
}

void Egg::RollTo(engine::Vector3 spot, float seconds) {
    _settled = false;
    engine::Tweens::Move(transform(), spot, seconds).OnComplete(this, [this] { _settled = true; });
}

engine::Routine Egg::ShakeWhenSettled() {
    co_await engine::WaitUntil([this] { return _settled; });
    // A shake still running ends first, on the spot it started from.
    if (_shake.IsActive()) _shake.Kill(true);
    _shake = minigames::ShakeWrong(gameObject());
}

}  // namespace egg
