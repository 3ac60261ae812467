/*
 * Computes the canvas scale factor from the screen size; stored reference sides of at least 1 keep
 * its divisions finite.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include "engine/core/ChangeStamp.h"

namespace engine::ui {

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    _reference = {r.x > 1 ? r.x : 1, r.y > 1 ? r.y : 1};
    ChangeStamp::Advance();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constant;
    // Logarithms need positive ratios, so an empty screen gets factor 1.
    if (screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = std::log2(screen.x / _reference.x);
    const float logH = std::log2(screen.y / _reference.y);
    return std::exp2(logW + (logH - logW) * _match);
}

}  // namespace engine::ui
