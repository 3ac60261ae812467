/*
 * Switches the sibling ScrollSnap to endless mode.
 */
#include "engine/ui/InfiniteScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollSnap.h"

namespace engine::ui {

ScrollSnap* InfiniteScroll::scrollSnap() const {
    return gameObject().GetComponent<ScrollSnap>();
}

bool InfiniteScroll::Init() {
    ScrollSnap* s = scrollSnap();
    if (!s) return false;
    // SetEndless reinitialises by itself, so either branch lays the panels out once per call.
    if (s->endless())
        s->Reinitialize();
    else
        s->SetEndless(true);
    return true;
}

}  // namespace engine::ui
