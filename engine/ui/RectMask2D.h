// Clips the drawing and the pointer hits of everything below its object to
// its rectangle (scroll views keep off-page panels out of sight this way).
// The clip is the rectangle's screen-aligned box, so it suits rectangles
// that are not rotated.
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

/// A rectangular clip of the element's children.
class RectMask2D final : public ComponentOf<RectMask2D> {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
    std::string TypeName() const override { return "RectMask2D"; }
};

}  // namespace engine::ui
