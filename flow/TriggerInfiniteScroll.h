// Initialises an endless scroll view again whenever this component is
// enabled, so that panels added or changed while it was off wrap correctly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InfiniteScroll.h"

/// Re-initialises an endless scroll view on every enabling.
class TriggerInfiniteScroll final : public engine::ComponentOf<TriggerInfiniteScroll> {
public:
    TriggerInfiniteScroll() = default;
    TriggerInfiniteScroll(const TriggerInfiniteScroll& other)
        : ComponentOf(other), infiniteScroll(other.infiniteScroll) {}

    /// The endless scroll view to initialise again.
    engine::Ref<engine::ui::InfiniteScroll> infiniteScroll;

    /// Asks the endless-scroll behaviour to initialise again.
    void OnEnable() override;
};
