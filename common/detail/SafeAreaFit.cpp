/*
 * Converts a safe area in pixels into anchor fractions of the screen for one axis, sets them on
 * the panel and logs the result. It keeps no state; callers decide when the area has changed.
 */
#include "common/detail/SafeAreaFit.h"

#include "common/detail/NumberText.h"
#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"

namespace common_detail {

void ApplySafeAreaAnchors(engine::ui::RectTransform& panel, engine::Rect r, bool horizontal,
                          const std::string& objectName) {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // Starting from the current anchors leaves the other axis as it was, since SetAnchors takes
    // both.
    engine::Vector2 min = panel.anchorMin();
    engine::Vector2 max = panel.anchorMax();
    if (horizontal) {
        // On a screen 2000 wide, an area with x 100 and width 1800 gives anchors 0.05 and 0.95.
        min.x = r.x / static_cast<float>(w);
        max.x = (r.x + r.width) / static_cast<float>(w);
    } else {
        min.y = r.y / static_cast<float>(h);
        max.y = (r.y + r.height) / static_cast<float>(h);
    }
    panel.SetAnchors(min, max);
    engine::Debug::Log("New safe area applied to " + objectName + ": x=" + NumberText(r.x) +
                       ", y=" + NumberText(r.y) + ", w=" + NumberText(r.width) +
                       ", h=" + NumberText(r.height) + " on full extents w=" + std::to_string(w) +
                       ", h=" + std::to_string(h));
}

}  // namespace common_detail
