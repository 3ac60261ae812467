// Tweens of renderers, labels and interface elements: colour and fade
// (alpha only) of sprites, world labels and interface graphics (images, raw
// images, text), and the anchored position and size of interface
// rectangles. Like every tween they begin on the next frame, take the
// current value as their start then, and die with their target's object
// (or once the component itself is gone).
//
//     Tweens::Fade(image, 0.75f, 0.5f);
//     Tweens::AnchorPos(panel, {0, -1500}, 0.5f).SetEase(Ease::InBack);
#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
namespace ui {
class Graphic;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace engine::Tweens {

/// Colour of a sprite renderer to end over duration seconds.
Tween Color(SpriteRenderer& renderer, engine::Color end, float duration);
/// Alpha of a sprite renderer to alpha (colour kept).
Tween Fade(SpriteRenderer& renderer, float alpha, float duration);
/// Colour of a world label.
Tween Color(TextMesh& label, engine::Color end, float duration);
/// Alpha of a world label.
Tween Fade(TextMesh& label, float alpha, float duration);
/// Colour of an interface graphic (Image, RawImage, Text).
Tween Color(ui::Graphic& graphic, engine::Color end, float duration);
/// Alpha of an interface graphic.
Tween Fade(ui::Graphic& graphic, float alpha, float duration);
/// Anchored position of a rectangle, canvas units.
Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration);
/// Anchored x only.
Tween AnchorPosX(ui::RectTransform& rect, float end, float duration);
/// Anchored y only.
Tween AnchorPosY(ui::RectTransform& rect, float end, float duration);
/// Size delta of a rectangle, canvas units.
Tween SizeDelta(ui::RectTransform& rect, Vector2 end, float duration);

}  // namespace engine::Tweens
