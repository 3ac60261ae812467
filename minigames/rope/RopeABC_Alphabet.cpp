/*
 * Decides what happens when a hanging letter is dropped on the two clouds and their mascots. Start
 * finds the manager, takes the targets from it and hooks the two drag events. A release runs
 * DragAlphabet, which compares label texts and ends either in RightDrop, which scores and removes
 * the letter, or in ReturnRoutine, which shakes it, puts it back and has the rope end hang it
 * again. A new grab cancels a return in progress, so the finger and the routine never both move
 * the letter.
 */
#include "minigames/rope/RopeABC_Alphabet.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/TextMesh.h"
#include "minigames/rope/RopeABC_Animation.h"
#include "minigames/rope/RopeABC_Attachment.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/GameSounds.h"

namespace rope {
namespace {

std::string LabelOf(const engine::GameObject* o) {
    const auto* label = o ? o->GetComponent<engine::TextMesh>() : nullptr;
    return label ? label->text() : "";
}

void Fire(engine::GameObject* dino, bool right) {
    auto* mascot = dino ? dino->GetComponent<RopeABC_Animation>() : nullptr;
    if (!mascot) return;
    if (right)
        mascot->RightAnimation();
    else
        mascot->WrongAnimation();
}

}  // namespace

void RopeABC_Alphabet::Start() {
    gameManager = gameObject().GetComponentInParent<RopeABC_GameManager>();
    auto& drag = gameObject().AddComponent<DragDropHandler>();
    dragDropHandler = drag;
    // Must be read while the letter is still at its hanging place: ReturnRoutine moves it back
    // here and AttachObj measures against it.
    initialPos = transform().position();
    if (RopeABC_GameManager* m = gameManager.get()) {
        dino1 = m->dinoLeft;
        dino2 = m->dinoRight;
        if (m->cloudText.size() > 1) {
            cloud1 = m->cloudText[0];
            cloud2 = m->cloudText[1];
        }
    } else {
        engine::Debug::LogError("Rope letters: a letter has no game manager");
    }
    drag.OnBeginDrag.Subscribe(
        this, [this](engine::GameObject* g, engine::Vector3 o) { OnDragStart(g, o); });
    drag.OnCompleteDrag.Subscribe(
        this, [this](engine::GameObject* g, engine::Vector3 o) { DragAlphabet(g, o); });
}

std::string RopeABC_Alphabet::Label() const {
    return LabelOf(&gameObject());
}

void RopeABC_Alphabet::OnDragStart(engine::GameObject*, engine::Vector3) {
    CancelReturn();
    if (RopeABC_GameManager* m = gameManager.get()) m->HideInstruction();
    minigames::PlayClip("tangram_drop");
}

bool RopeABC_Alphabet::Near(engine::Vector3 p, const engine::GameObject* cloud,
                            const engine::GameObject* dino) {
    if (cloud) {
        const engine::Vector3 c = cloud->transform().position();
        if (std::hypot(p.x - c.x, p.y - c.y) <= CloudDistance) return true;
    }
    if (dino) {
        const engine::Vector3 d = dino->transform().position();
        if (std::fabs(p.x - d.x) <= MascotHalfWidth && std::fabs(p.y - d.y) <= MascotHalfHeight)
            return true;
    }
    return false;
}

void RopeABC_Alphabet::DragAlphabet(engine::GameObject*, engine::Vector3) {
    const engine::Vector3 p = transform().position();
    // The left target's verdict is final: where both zones overlap, a small letter is wrong here
    // even if it also lies near the right cloud.
    if (Near(p, cloud1.get(), dino1.get())) {
        if (LabelOf(cloud1.get()) != Label()) {
            _return = StartRoutine(ReturnRoutine());
            Fire(dino1.get(), false);
            return;
        }
        RightDrop(*cloud1, dino1.get());
        return;
    }
    // Missing both targets makes both mascots react, while a wrong label upsets just the mascot
    // concerned.
    if (!Near(p, cloud2.get(), dino2.get())) {
        Fire(dino1.get(), false);
        Fire(dino2.get(), false);
        _return = StartRoutine(ReturnRoutine());
        return;
    }
    if (LabelOf(cloud2.get()) != Label()) {
        _return = StartRoutine(ReturnRoutine());
        Fire(dino2.get(), false);
        return;
    }
    RightDrop(*cloud2, dino2.get());
}

void RopeABC_Alphabet::RightDrop(engine::GameObject& cloud, engine::GameObject* dino) {
    minigames::PulseRight(gameObject());
    RopeABC_GameManager* m = gameManager.get();
    // The star appears where the letter was released, so this has to come before the letter snaps
    // to the cloud.
    if (m) m->SpawnStar(transform().position());
    transform().SetPosition(cloud.transform().position());
    if (m) {
        ++m->placedLetterCounter;
        m->CountDrop(true);
    }
    minigames::PlayLetterName(minigames::FirstLetter());
    Fire(dino, true);
    // With RightDropsToWin at 4, the fourth right drop makes the counter 4 > 3 and ends the game.
    if (m && m->placedLetterCounter > RopeABC_GameManager::RightDropsToWin - 1) {
        m->placedLetterCounter = 0;
        m->EndGame();
    }
    // The letter lives on for 0.1 s, so its drag input is switched off first.
    if (dragDropHandler) dragDropHandler->SetEnabled(false);
    engine::Destroy(&gameObject(), 0.1f);
}

engine::Routine RopeABC_Alphabet::ReturnRoutine() {
    _returning = true;
    // Counted at the start, so a wrong drop stays counted even if a new grab cuts the return
    // short.
    if (gameManager) gameManager->CountDrop(false);
    _shake = minigames::WrongMove(gameObject());
    co_await engine::WaitForSeconds(0.8f);
    transform().SetPosition(initialPos);
    co_await engine::WaitForSeconds(0.3f);
    _returning = false;
    if (auto* attachment = rope ? rope->GetComponent<RopeABC_Attachment>() : nullptr)
        StartRoutine(attachment->AttachObj());
}

// Stops both the routine and the shake; a routine left running would pull the letter out of the
// finger back to initialPos.
void RopeABC_Alphabet::CancelReturn() {
    if (!_returning) return;
    StopRoutine(_return);
    _shake.Kill();
    _returning = false;
}

}  // namespace rope
