/*
 * Checks the screen's safe area every frame and resizes the panel when it has changed. Awake must
 * first measure the canvas scale and the panel's original size, since every later resize is
 * computed from these two; neither is measured again afterwards.
 */
#include "common/DirectionalSafeArea.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"

void DirectionalSafeArea::Awake() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (auto* scaler = gameObject().GetComponentInParent<engine::ui::CanvasScaler>()) {
        // With m = 0.5, a 1080 x 2400 screen and a 1080 x 1920 reference give 0.5 x 1.25 + 0.5 x 1
        // = 1.125 pixels per unit.
        const float m = scaler->matchWidthOrHeight();
        const engine::Vector2 ref = scaler->referenceResolution();
        // A straight linear blend of the two ratios.
        _offset = m * (h / ref.y) + (1 - m) * (w / ref.x);
    }
    auto* panel = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!panel) {
        engine::Debug::LogError("DirectionalSafeArea on '" + name() +
                                "': the object has no RectTransform");
        return;
    }
    _panel = engine::Ref<engine::ui::RectTransform>(panel);
    _orginalPanelSize = panel->sizeDelta();
    Refresh();
}

void DirectionalSafeArea::Update() {
    Refresh();
}

void DirectionalSafeArea::Refresh() {
    const engine::Rect r = engine::Screen::safeArea();
    // The stored area starts as all zero, so the first non-zero safe area is applied.
    if (r != _lastSafeArea) Apply(r);
}

void DirectionalSafeArea::Apply(engine::Rect r) {
    engine::ui::RectTransform* panel = _panel.get();
    if (!panel) return;
    _lastSafeArea = r;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Starts from the original size each time, so repeated changes do not add up.
    engine::Vector2 size = _orginalPanelSize;
    switch (type) {
        case Type::Top:
            // The safe area is measured from the bottom of the screen: with h = 2400, y = 60 and
            // height 2220, 120 pixels remain on top, about 106.7 units at a scale of 1.125.
            size.y += (h - (r.y + r.height)) / _offset;
            break;
        case Type::Bottom:
            size.y += r.y / _offset;
            break;
        case Type::Left:
            size.x += r.x / _offset;
            break;
        case Type::Right:
            size.x += (w - (r.x + r.width)) / _offset;
            break;
    }
    panel->SetSizeDelta(size);
}
