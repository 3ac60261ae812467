// Fits a panel's anchors to the screen's safe area along one axis (the x
// anchors in Width mode, the y anchors in Height mode), keeping the other
// axis as it is. Applied when created and on the first frame after every
// change of the safe area, each time with one information line.
//
// The mode (`type`) is read when the component is created, so content sets
// it on the template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

/// Fits a panel to the safe area horizontally or vertically.
class FlexibleSafeArea final : public engine::ComponentOf<FlexibleSafeArea> {
public:
    /// The axis fitted.
    enum class Type { Width = 0, Height = 1 };
    /// The axis; set in content before the component is created.
    Type type = Type::Width;

    FlexibleSafeArea() = default;
    /// Clones keep the mode.
    FlexibleSafeArea(const FlexibleSafeArea& o) : ComponentOf(o), type(o.type) {}

    /// Takes the panel and applies the safe area.
    void Awake() override;
    /// Applies the safe area when it has changed.
    void Update() override;
    std::string TypeName() const override { return "FlexibleSafeArea"; }

    /// The safe area applied last (all zero before the first).
    engine::Rect lastSafeArea() const { return _lastSafeArea; }

private:
    void Refresh();

    engine::Ref<engine::ui::RectTransform> _panel;
    engine::Rect _lastSafeArea{};
};
