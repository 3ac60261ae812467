// The shared body of SafeHeightArea and SafeWidthArea: both fit a panel's
// anchors to the safe area along one axis (as FlexibleSafeArea does) and
// report the bottom margin (the safe area's y, in pixels) to an optional
// callback on every refresh, whether or not it changed.
#pragma once

#include <functional>
#include <string>

#include "common/detail/SafeAreaFit.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace common_detail {

/// A safe-area panel along one axis (Horizontal: the x anchors) with the
/// bottom-margin callback. Derived is the component class.
template <class Derived, bool Horizontal>
class MarginSafeArea : public engine::ComponentOf<Derived> {
public:
    /// Called on every refresh (creation and every frame) with the bottom
    /// margin in pixels; a subscriber must be cheap.
    std::function<void(float)> OnBottomMarginChanged;

    MarginSafeArea() = default;
    /// Clones measure their own panel; the callback is not copied.
    MarginSafeArea(const MarginSafeArea& o) : engine::ComponentOf<Derived>(o) {}

    /// Takes the panel and applies the safe area.
    void Awake() override {
        auto* panel = this->gameObject().template GetComponent<engine::ui::RectTransform>();
        if (!panel)
            engine::Debug::LogError(this->TypeName() + " on '" + this->name() +
                                    "': the object has no RectTransform");
        else
            _panel = engine::Ref<engine::ui::RectTransform>(panel);
        Refresh();
    }
    /// Applies the safe area when it has changed, then reports the margin.
    void Update() override { Refresh(); }

    /// The y of the safe area applied last, pixels (0 before the first).
    float bottomMargin() const { return _bottomMargin; }
    /// The safe area applied last (all zero before the first).
    engine::Rect lastSafeArea() const { return _lastSafeArea; }

private:
    void Refresh() {
        engine::ui::RectTransform* panel = _panel.get();
        const engine::Rect r = engine::Screen::safeArea();
        if (panel && r != _lastSafeArea) {
            _lastSafeArea = r;
            _bottomMargin = r.y;
            ApplySafeAreaAnchors(*panel, r, Horizontal, this->gameObject().name());
        }
        if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
    }

    engine::Ref<engine::ui::RectTransform> _panel;
    engine::Rect _lastSafeArea{};
    float _bottomMargin = 0;
};

}  // namespace common_detail
