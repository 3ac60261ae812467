/*
 * Lets a picture that does not fit the letter be dragged like a correct one, but treats every
 * release as a wrong drop, wherever it lands. Setup hooks the drag events once the pictures have
 * risen; ImageDragComplete then starts the shake and ReturnRoutine, and a new grab ends both
 * through CancelReturn.
 */
#include "minigames/boat/BoatGame_OtherImage.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/boat/BoatGame_PlayerAnimation.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"

namespace boat {

void BoatGame_OtherImage::Start() {
    gameManager = gameObject().GetComponentInParent<BoatGame_GameManager>();
    if (BoatGame_GameManager* m = gameManager.get())
        playerAnimation = m->gameObject().GetComponentInChildren<BoatGame_PlayerAnimation>();
    else
        engine::Debug::LogError("Boat game: an other picture has no game manager");
    StartRoutine(Setup());
}

engine::Routine BoatGame_OtherImage::Setup() {
    const float wait = gameManager ? static_cast<float>(gameManager->boatMoveTime) : 3.0f;
    // With boatMoveTime 3 this ends at 4.5 s, half a second after the rise, so the position stored
    // below is the raised one.
    co_await engine::WaitForSeconds(wait + 1.5f);
    auto& drag = gameObject().AddComponent<DragDropHandler>();
    drag.OnCompleteDrag.Subscribe(
        this, [this](engine::GameObject* g, engine::Vector3 o) { ImageDragComplete(g, o); });
    drag.OnBeginDrag.Subscribe(
        this, [this](engine::GameObject* g, engine::Vector3 o) { ImageDragStart(g, o); });
    const engine::Vector3 p = transform().position();
    initialPos = {p.x, p.y};
}

void BoatGame_OtherImage::ImageDragStart(engine::GameObject*, engine::Vector3) {
    // Grabbed again while it shakes: it follows the finger from here.
    CancelReturn();
    minigames::PlayClip("click");
    transform().SetLocalScale({1, 1, 1});
}

void BoatGame_OtherImage::ImageDragComplete(engine::GameObject*, engine::Vector3) {
    // Ends a return still under way, so that two of them never move the picture at once.
    CancelReturn();
    _shake = minigames::WrongMove(gameObject());
    if (gameManager) gameManager->CountWrongDrop();
    _returning = true;
    _return = StartRoutine(ReturnRoutine());
}

engine::Routine BoatGame_OtherImage::ReturnRoutine() {
    if (playerAnimation) playerAnimation->WrongAnimation();
    co_await engine::WaitForSeconds(0.8f);
    // A grab shrinks the picture to scale 1; this restores the resting size along with the place.
    transform().SetLocalScale({2, 2, 2});
    transform().SetPosition({initialPos.x, initialPos.y, 0});
    _returning = false;
}

void BoatGame_OtherImage::CancelReturn() {
    // The handle and the tween are touched only while a return is under way, so a first grab
    // passes straight through.
    if (!_returning) return;
    StopRoutine(_return);
    _shake.Kill();
    _returning = false;
}

}  // namespace boat
