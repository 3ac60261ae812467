// Keeps a panel at one screen edge clear of notches and system bars by
// growing it: the panel's size delta at creation, plus the unsafe margin on
// its edge converted to canvas units. Applied when created and again on the
// first frame after every change of the screen's safe area.
//
// The edge (`type`) is read when the component is created, so content sets it
// on the template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

/// Grows a panel over the unsafe margin of one screen edge.
class DirectionalSafeArea final : public engine::ComponentOf<DirectionalSafeArea> {
public:
    /// The edge the panel follows.
    enum class Type { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    /// The edge; set in content before the component is created.
    Type type = Type::Top;

    DirectionalSafeArea() = default;
    /// Clones keep the edge and measure their own panel when created.
    DirectionalSafeArea(const DirectionalSafeArea& o) : ComponentOf(o), type(o.type) {}

    /// Measures the canvas scale and the panel, then applies the safe area.
    void Awake() override;
    /// Applies the safe area when it has changed.
    void Update() override;
    std::string TypeName() const override { return "DirectionalSafeArea"; }

    /// Screen pixels per canvas unit, from the nearest canvas scaler (1 without one).
    float pixelsPerUnit() const { return _offset; }
    /// The safe area applied last (all zero before the first).
    engine::Rect lastSafeArea() const { return _lastSafeArea; }

private:
    void Refresh();
    void Apply(engine::Rect r);

    engine::Ref<engine::ui::RectTransform> _panel;
    float _offset = 1;
    engine::Rect _lastSafeArea{};
    engine::Vector2 _orginalPanelSize;
};
