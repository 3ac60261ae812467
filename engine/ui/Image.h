// An interface picture: a sprite (or a plain colour without one) drawn in
// the element's rectangle, tinted by the colour.
//   Simple  the sprite stretched over the rectangle (preserveAspect fits it inside).
//   Sliced  nine-slice: the sprite's border edges keep their size (one
//           canvas unit per sprite pixel at 100 pixels per unit), the middle stretches.
//   Filled  a part of the picture, fillAmount (0-1) of it along fillMethod
//           from the fillOrigin side (0: left/bottom, 1: right/top).
#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// How an Image covers its rectangle.
enum class ImageType { Simple, Sliced, Filled };
/// Direction of a Filled image.
enum class FillMethod { Horizontal, Vertical };

/// A sprite or a plain colour in the interface.
class Image final : public ComponentOf<Image, Graphic>, public IAnimatedGraphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite) : _sprite(std::move(sprite)) {}
    Image(const Image&) = default;

    /// The sprite (null: a plain rectangle of the colour).
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    ImageType type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    /// Simple images keep the sprite's proportions, centred in the rectangle.
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    /// Part shown by a Filled image, 0-1 (clamped).
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float f) { _fillAmount = Mathf::Clamp01(f); }
    /// 0 fills from the left (bottom), 1 from the right (top).
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o ? 1 : 0; }
    /// Sizes the rectangle to the sprite (one canvas unit per pixel at 100 pixels per unit).
    void SetNativeSize();

    // IAnimatedGraphic
    void SetAnimatedColor(Color c) override { SetColor(c); }
    void SetAnimatedSprite(std::shared_ptr<Sprite> s) override { SetSprite(std::move(s)); }

    void DrawUi(detail::DrawContext& context) override;
    std::string TypeName() const override { return "Image"; }

private:
    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    int _fillOrigin = 0;
};

}  // namespace engine::ui
