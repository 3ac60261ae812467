// Scales a canvas to the screen. With ScaleWithScreenSize a layout made for
// the reference resolution fills any screen: the scale factor blends the
// width ratio (match 0) and the height ratio (match 1) in log space, so a
// match of 0.5 on a screen twice as wide and equally high gives sqrt(2).
// With ConstantPixelSize the factor is fixed.
#pragma once

#include "engine/core/ChangeStamp.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

/// How the scale factor is chosen.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Scale factor of the canvas on the same object (screen pixels per canvas unit).
class CanvasScaler final : public ComponentOf<CanvasScaler> {
public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode m) {
        _mode = m;
        ChangeStamp::Advance();  // the canvas scale follows
    }
    /// Resolution the layout was made for, pixels (default 800 x 600).
    Vector2 referenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r);
    /// 0 follows the width, 1 the height, between blends them (clamped to 0-1).
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) {
        _match = Mathf::Clamp01(m);
        ChangeStamp::Advance();
    }
    /// Factor of ConstantPixelSize (default 1).
    float scaleFactor() const { return _constant; }
    void SetScaleFactor(float f) {
        _constant = f > 1e-4f ? f : 1e-4f;
        ChangeStamp::Advance();
    }
    /// Sprite pixels that make one canvas unit of a nine-slice border (default 100).
    float referencePixelsPerUnit() const { return _referencePpu; }
    void SetReferencePixelsPerUnit(float p) { _referencePpu = p > 0 ? p : 100; }

    /// The factor for a screen of that size, pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;
    std::string TypeName() const override { return "CanvasScaler"; }

private:
    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    Vector2 _reference{800, 600};
    float _match = 0;
    float _constant = 1;
    float _referencePpu = 100;
};

}  // namespace engine::ui
