/*
 * Calls Init on the referenced scroll view, if there is one.
 */
#include "flow/TriggerInfiniteScroll.h"

void TriggerInfiniteScroll::OnEnable() {
    if (engine::ui::InfiniteScroll* scroll = infiniteScroll.get()) scroll->Init();
}
