/*
 * Passes each collision on to the parent Manager as a routine, with a round count deciding which.
 */
#include "minigames/egg/Scroll.h"

#include "engine/core/GameObject.h"
#include "minigames/egg/Manager.h"

namespace egg {

void Scroll::Start() {
    manager = gameObject().GetComponentInParent<Manager>();
}

void Scroll::OnCollisionEnter2D(engine::Collision2D& /*collision*/) {
    ++_total;
    ++counter;
    Manager* game = manager.get();
    if (!game) return;
    if (counter == ContactsToWin) {
        // Reset before the routines start, so the next contact counts as a new first.
        counter = 0;
        game->StartRoutine(game->ScrollProcess(FinalLift));
        game->StartRoutine(game->DestroyCurrentObjects());
    } else {
        game->StartRoutine(game->ScrollProcess(scrollMovePosition));
    }
}

}  // namespace egg
