/*
 * Keeps a panel's y anchors on the safe area by polling it: Awake finds the panel and refreshes at
 * once, then Update refreshes again each frame.
 */
#include "common/SafeHeightArea.h"

#include "common/detail/SafeAreaFit.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

void SafeHeightArea::Awake() {
    auto* panel = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!panel) {
        engine::Debug::LogError("SafeHeightArea on '" + name() +
                                "': the object has no RectTransform");
    } else {
        _panel = engine::Ref<engine::ui::RectTransform>(panel);
    }
    Refresh();
}

void SafeHeightArea::Update() {
    Refresh();
}

void SafeHeightArea::Refresh() {
    engine::ui::RectTransform* panel = _panel.get();
    const engine::Rect r = engine::Screen::safeArea();
    // The comparison keeps anchor writes and log lines to real changes. Without a panel the area
    // is not stored, so the margin keeps its earlier value.
    if (panel && r != _lastSafeArea) {
        _lastSafeArea = r;
        _bottomMargin = r.y;
        common_detail::ApplySafeAreaAnchors(*panel, r, false, gameObject().name());
    }
    if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
}
