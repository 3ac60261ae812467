/*
 * Hangs a letter on the rope's end segment with a breakable hinge. Start does it once after half a
 * second, and the letter runs AttachObj again after each completed return. The hinge is added
 * first and connected 0.2 s later, so the state is checked again after that wait.
 */
#include "minigames/rope/RopeABC_Attachment.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "minigames/rope/RopeABC_Alphabet.h"

namespace rope {

void RopeABC_Attachment::Start() {
    StartRoutine(Delayed());
}

engine::Routine RopeABC_Attachment::Delayed() {
    co_await engine::WaitForSeconds(0.5f);
    StartRoutine(AttachObj());
}

engine::Routine RopeABC_Attachment::AttachObj() {
    engine::GameObject* letter = letterAttach.get();
    auto* alphabet = letter ? letter->GetComponent<RopeABC_Alphabet>() : nullptr;
    if (!alphabet) co_return;
    const engine::Vector3 p = letter->transform().position();
    // A letter more than 0.3 sideways or 1.0 up or down from its place is not hung: 0.2 and 0.8
    // off passes, 0.4 sideways does not.
    if (std::fabs(p.x - alphabet->initialPos.x) > 0.3f ||
        std::fabs(p.y - alphabet->initialPos.y) > 1.0f)
        co_return;
    const size_t hinges = gameObject().GetComponents<engine::HingeJoint2D>().size();
    engine::Debug::Log("Rope end " + gameObject().name() + " has " + std::to_string(hinges) +
                       " hinge joints");
    // One hinge is accepted as the segment's own link; a second means a letter is already held.
    if (hinges > 1) co_return;
    const engine::Ref<engine::HingeJoint2D> hinge(
        gameObject().AddComponent<engine::HingeJoint2D>());
    hinge->SetAnchor(endAnchor);
    co_await engine::WaitForSeconds(0.2f);
    auto* body = letterAttach ? letterAttach->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (!hinge || !body) co_return;
    // Grabbed again meanwhile: the finger holds the letter, not the rope.
    const auto* held = letterAttach->GetComponent<RopeABC_Alphabet>();
    const DragDropHandler* drag = held ? held->dragDropHandler.get() : nullptr;
    // Without removing the unused hinge, the count above would block the next attempt.
    if (drag && drag->isTouched()) {
        engine::Destroy(hinge.get());
        co_return;
    }
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetConnectedBody(body);
    hinge->SetConnectedAnchor(letterAnchor);
    hinge->SetBreakForce(force);
    hinge->SetBreakTorque(torque);
    hinge->SetUseLimits(false);
}

}  // namespace rope
