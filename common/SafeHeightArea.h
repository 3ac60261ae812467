// Fits a panel's anchors to the screen's safe area vertically (the y
// anchors), like FlexibleSafeArea in its height mode, and reports the bottom
// margin to an optional callback on every refresh. Applied when created and
// on the first frame after every change of the safe area, each time with one
// information line.
#pragma once

#include "common/detail/MarginSafeArea.h"

/// Fits a panel to the safe area vertically and reports the bottom margin.
class SafeHeightArea final : public common_detail::MarginSafeArea<SafeHeightArea, false> {
public:
    std::string TypeName() const override { return "SafeHeightArea"; }
};
