// Fits a panel's anchors to the screen's safe area horizontally (the x anchors), like
// FlexibleSafeArea in its width mode, and reports the bottom margin (the
// safe area's y: the height of the unsafe strip at the bottom, in pixels)
// to an optional callback on every refresh, whether or not it changed.
// Applied when created and on the first frame after every change of the
// safe area, each time with one information line.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

/// Fits a panel to the safe area horizontally (the x anchors) and reports the bottom margin.
class SafeWidthArea final : public engine::ComponentOf<SafeWidthArea> {
public:
    /// Called on every refresh (creation and every frame) with the bottom
    /// margin in pixels; a subscriber must be cheap.
    std::function<void(float)> OnBottomMarginChanged;

    SafeWidthArea() = default;
    /// Clones measure their own panel; the callback is not copied.
    SafeWidthArea(const SafeWidthArea& o) : ComponentOf(o) {}

    /// Takes the panel and applies the safe area.
    void Awake() override;
    /// Applies the safe area when it has changed, then reports the margin.
    void Update() override;
    std::string TypeName() const override { return "SafeWidthArea"; }

    /// The y of the safe area applied last, pixels (0 before the first).
    float bottomMargin() const { return _bottomMargin; }
    /// The safe area applied last (all zero before the first).
    engine::Rect lastSafeArea() const { return _lastSafeArea; }

private:
    void Refresh();

    engine::Ref<engine::ui::RectTransform> _panel;
    engine::Rect _lastSafeArea{};
    float _bottomMargin = 0;
};
