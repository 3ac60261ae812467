// Fits a panel's anchors to the screen's safe area horizontally (the x
// anchors), like FlexibleSafeArea in its width mode, and reports the bottom
// margin (the safe area's y, not a horizontal margin) to an optional
// callback on every refresh.
#pragma once

#include "common/detail/MarginSafeArea.h"

/// Fits a panel to the safe area horizontally and reports the bottom margin.
class SafeWidthArea final : public common_detail::MarginSafeArea<SafeWidthArea, true> {
public:
    std::string TypeName() const override { return "SafeWidthArea"; }
};
