/*
 * Keeps a panel's x anchors on the safe area: Awake looks up the panel once, and each Update
 * compares the current area with the one applied last.
 */
#include "common/SafeWidthArea.h"

#include "common/detail/SafeAreaFit.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

void SafeWidthArea::Awake() {
    auto* panel = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!panel) {
        engine::Debug::LogError("SafeWidthArea on '" + name() +
                                "': the object has no RectTransform");
    } else {
        _panel = engine::Ref<engine::ui::RectTransform>(panel);
    }
    Refresh();
}

void SafeWidthArea::Update() {
    Refresh();
}

void SafeWidthArea::Refresh() {
    engine::ui::RectTransform* panel = _panel.get();
    const engine::Rect r = engine::Screen::safeArea();
    if (panel && r != _lastSafeArea) {
        _lastSafeArea = r;
        _bottomMargin = r.y;
        common_detail::ApplySafeAreaAnchors(*panel, r, true, gameObject().name());
    }
    // Runs even when nothing changed or no panel was found, so a subscriber set after Awake still
    // gets the margin on the next frame.
    if (OnBottomMarginChanged) OnBottomMarginChanged(_bottomMargin);
}
