// The endless-scroll extension of a ScrollSnap on the same object: Init
// turns wrapping on and lays the panels out again, so it can be called
// whenever the panels change (or the element is enabled again).
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

class ScrollSnap;

/// Makes the scroll view on its object wrap round.
class InfiniteScroll final : public ComponentOf<InfiniteScroll> {
public:
    InfiniteScroll() = default;
    InfiniteScroll(const InfiniteScroll&) = default;

    /// (Re)initialises endless scrolling of the scroll view; false when the
    /// object has no ScrollSnap.
    bool Init();
    /// The scroll view it extends (null when missing).
    ScrollSnap* scrollSnap() const;

    void Start() override { Init(); }
    std::string TypeName() const override { return "InfiniteScroll"; }
};

}  // namespace engine::ui
