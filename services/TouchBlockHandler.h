// The touch blocker: a full-screen panel above every screen that swallows
// touches while it is shown.
//
// Callers block and release touch under a holder name of their own (the
// scene switch, each panel's animation, the parental gate, the transition
// panel between mini-games): the panel is shown while any holder still
// blocks, so one caller releasing touch cannot free it while another still
// needs it blocked. BlockTouch(bool) without a name is one more holder,
// shared by every caller that uses it: among those the last call wins.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Shows and hides the blocking panel.
class TouchBlockHandler final : public engine::ComponentOf<TouchBlockHandler> {
public:
    /// Holder name of the calls that give none.
    static constexpr std::string_view SharedHolder = "Shared";

    TouchBlockHandler() = default;
    /// A copy starts with no holder.
    TouchBlockHandler(const TouchBlockHandler& other)
        : ComponentOf(other), touchBlockPanel(other.touchBlockPanel) {}

    /// The full-screen blocking panel (set up by content).
    engine::Ref<engine::GameObject> touchBlockPanel;

    /// Blocks (true) or releases (false) touch for the shared holder.
    void BlockTouch(bool value);
    /// Blocks (true) or releases (false) touch for one holder; touch stays
    /// blocked while any holder blocks it.
    void BlockTouch(std::string_view holder, bool value);
    /// True while the blocking panel is shown (touch is blocked).
    bool IsTouchEnabled() const;
    /// True while this holder blocks touch.
    bool IsHeldBy(std::string_view holder) const;

    /// Hides the panel on the first frame.
    void Start() override;

private:
    void Apply();

    std::set<std::string, std::less<>> _holders;
};
