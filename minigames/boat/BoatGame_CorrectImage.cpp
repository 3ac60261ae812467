/*
 * Carries one correct picture from the rise to its landing on the boat. Start looks up the manager
 * and the spots, Setup waits out the entry and hooks the drag events, and a release goes to
 * ImageDragComplete, which calls RightDrop or starts ReturnRoutine. The fill flags and the count
 * are shared by the pictures, so the release that brings the count to two hands over to the
 * manager's LevelLoader.
 */
#include "minigames/boat/BoatGame_CorrectImage.h"

#include "common/HandInstruction.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/boat/BoatGame_PlayerAnimation.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"

namespace boat {

void BoatGame_CorrectImage::ResetDrops() {
    pos1Fill = false;
    pos2Fill = false;
    placedPieceCount = 0;
}

void BoatGame_CorrectImage::Start() {
    gameManager = gameObject().GetComponentInParent<BoatGame_GameManager>();
    if (BoatGame_GameManager* m = gameManager.get()) {
        // The spots are read once here; moving a spot object later does not change where this
        // picture snaps.
        pos1 = m->SpotPosition(0);
        pos2 = m->SpotPosition(1);
        playerAnimation = m->gameObject().GetComponentInChildren<BoatGame_PlayerAnimation>();
    } else {
        engine::Debug::LogError("Boat game: a correct picture has no game manager");
    }
    StartRoutine(Setup());
}

engine::Routine BoatGame_CorrectImage::Setup() {
    const float wait = gameManager ? static_cast<float>(gameManager->boatMoveTime) : 3.0f;
    // With boatMoveTime 3 this ends at 4.2 s, after the set's rise from 3 s to 4 s. Read any
    // earlier, the resting place could be a point on the way up.
    co_await engine::WaitForSeconds(wait + 1.2f);
    const engine::Vector3 p = transform().position();
    initialPos = {p.x, p.y};
    co_await engine::WaitForSeconds(0.3f);
    auto& drag = gameObject().AddComponent<DragDropHandler>();
    dragDropHandler = drag;
    drag.OnCompleteDrag.Subscribe(
        this, [this](engine::GameObject* g, engine::Vector3 o) { ImageDragComplete(g, o); });
    drag.OnBeginDrag.Subscribe(
        this, [this](engine::GameObject* g, engine::Vector3 o) { ImageDragStart(g, o); });
}

void BoatGame_CorrectImage::ImageDragStart(engine::GameObject*, engine::Vector3) {
    // A picture grabbed again while it shakes after a wrong drop follows the
    // finger from here: its return is over.
    CancelReturn();
    if (HandInstruction* hands = HandInstruction::Instance())
        if (gameManager) hands->HideInstruction(gameManager->InstructionKey);
    minigames::PlayClip("click");
    transform().SetLocalScale({1, 1, 1});
}

void BoatGame_CorrectImage::ImageDragComplete(engine::GameObject*, engine::Vector3) {
    if (!isRightPos) {
        const engine::Vector3 p = transform().position();
        // A taken spot falls through to the next test. An offset of (1.5, 1.5, 0) is about 2.12
        // away and snaps; (2, 1, 0) is about 2.24 and does not.
        if (engine::Vector3::Distance(p, pos1) < SnapDistance && !pos1Fill) {
            RightDrop(pos1);
            pos1Fill = true;
        } else if (engine::Vector3::Distance(p, pos2) < SnapDistance && !pos2Fill) {
            RightDrop(pos2);
            pos2Fill = true;
        } else {
            minigames::PlayClip(minigames::WrongClip);
            if (gameManager) gameManager->CountWrongDrop();
            CancelReturn();
            _returning = true;
            _return = StartRoutine(ReturnRoutine());
            if (playerAnimation) playerAnimation->WrongAnimation();
        }
    }
    if (placedPieceCount >= 2) {
        // Cleared before the ending starts, so that a later release cannot find the count still at
        // two and start LevelLoader again.
        ResetDrops();
        if (BoatGame_GameManager* m = gameManager.get()) m->StartRoutine(m->LevelLoader());
    }
}

void BoatGame_CorrectImage::RightDrop(engine::Vector3 spot) {
    minigames::PlayClip("boat_drop");
    minigames::PulseRight(gameObject());
    // The star marks the place of release, so it must come before the move to the spot.
    if (gameManager) gameManager->SpawnStar(transform().position());
    transform().SetPosition(spot);
    transform().SetLocalScale({1, 1, 1});
    isRightPos = true;
    if (DragDropHandler* drag = dragDropHandler.get()) engine::Destroy(drag);
    engine::GameObject* boat = gameManager ? gameManager->boat.get() : nullptr;
    if (!boat) boat = engine::GameObject::Find("Boat");
    // Under the boat the picture sails off with it, and it no longer counts among the set's
    // children that LevelLoader fades.
    if (boat) transform().SetParent(&boat->transform(), true);
    ++placedPieceCount;
    minigames::PlayObjectName(minigames::FirstLetter(), id);
    if (playerAnimation) playerAnimation->CorrectAnimation();
}

engine::Routine BoatGame_CorrectImage::ReturnRoutine() {
    _shake = minigames::ShakeWrong(gameObject());
    co_await engine::WaitForSeconds(0.8f);
    transform().SetLocalScale({2, 2, 2});
    transform().SetPosition({initialPos.x, initialPos.y, 0});
    _returning = false;
}

void BoatGame_CorrectImage::CancelReturn() {
    if (!_returning) return;
    // Left running, the routine would pull the picture from the finger once its 0.8 s are up.
    StopRoutine(_return);
    _shake.Kill();
    _returning = false;
}

}  // namespace boat
