// Internal: the anchor fitting shared by FlexibleSafeArea, SafeHeightArea
// and SafeWidthArea.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace common_detail {

/// Moves the panel's x anchors (horizontal) or y anchors (vertical) onto the
/// safe area r, as fractions of the screen, keeping the other axis; then
/// writes the information line "New safe area applied to <name>: ...".
void ApplySafeAreaAnchors(engine::ui::RectTransform& panel, engine::Rect r, bool horizontal,
                          const std::string& objectName);

}  // namespace common_detail
