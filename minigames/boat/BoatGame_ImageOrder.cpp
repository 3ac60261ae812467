/*
 * Lets a picture come to the front when it is picked up. Start sets the sorting layer and runs
 * Subscribe, which hooks ImageDragBegin to the drag handler once the boat has had time to move.
 */
#include "minigames/boat/BoatGame_ImageOrder.h"

#include "common/DragDropHandler.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/boat/BoatGame_GameManager.h"

namespace boat {

void BoatGame_ImageOrder::Start() {
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>())
        r->SetSortingLayerName(Layer);
    gameManager = gameObject().GetComponentInParent<BoatGame_GameManager>();
    StartRoutine(Subscribe());
}

engine::Routine BoatGame_ImageOrder::Subscribe() {
    const float wait = gameManager ? static_cast<float>(gameManager->boatMoveTime) : 3.0f;
    // BoatGame_OtherImage adds its DragDropHandler 1.5 s after the boat's move, so at 1.7 s the
    // lookup finds it.
    co_await engine::WaitForSeconds(wait + 1.7f);
    if (auto* drag = gameObject().GetComponent<DragDropHandler>())
        drag->OnBeginDrag.Subscribe(
            this, [this](engine::GameObject* g, engine::Vector3 o) { ImageDragBegin(g, o); });
}

void BoatGame_ImageOrder::ImageDragBegin(engine::GameObject*, engine::Vector3) {
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) r->SetSortingOrder(order);
    ++order;
}

}  // namespace boat
