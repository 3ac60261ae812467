/*
 * Polls the safe area every frame but touches the anchors only when the area differs from the last
 * one applied.
 */
#include "common/FlexibleSafeArea.h"

#include "common/detail/SafeAreaFit.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

void FlexibleSafeArea::Awake() {
    auto* panel = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!panel) {
        engine::Debug::LogError("FlexibleSafeArea on '" + name() +
                                "': the object has no RectTransform");
        return;
    }
    _panel = engine::Ref<engine::ui::RectTransform>(panel);
    Refresh();
}

void FlexibleSafeArea::Update() {
    Refresh();
}

void FlexibleSafeArea::Refresh() {
    engine::ui::RectTransform* panel = _panel.get();
    const engine::Rect r = engine::Screen::safeArea();
    // An area equal to the initial all-zero _lastSafeArea counts as unchanged, so the anchors keep
    // their content values until another area is reported.
    if (!panel || r == _lastSafeArea) return;
    _lastSafeArea = r;
    common_detail::ApplySafeAreaAnchors(*panel, r, type == Type::Width, gameObject().name());
}
