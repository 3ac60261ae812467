// The touch blocker: a full-screen panel above every screen that swallows
// touches while it is shown. One shared on/off state; the last call wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Shows and hides the blocking panel.
class TouchBlockHandler final : public engine::ComponentOf<TouchBlockHandler> {
public:
    /// The full-screen blocking panel (set up by content).
    engine::Ref<engine::GameObject> touchBlockPanel;

    /// Shows the blocking panel when true, hides it when false.
    void BlockTouch(bool value);
    /// True while the blocking panel is shown (touch is blocked).
    bool IsTouchEnabled() const;

    /// Hides the panel on the first frame.
    void Start() override;
};
