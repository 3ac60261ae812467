// Draws a sprite at its object's transform: tinted by a colour (alpha
// included), mirrored by flipX/flipY about the sprite's pivot, on a sorting
// layer with an order (RendererComponent.h has the drawing order).
#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class Sprite;

/// A sprite in the world.
class SpriteRenderer final : public ComponentOf<SpriteRenderer, RendererComponent>,
                             public IAnimatedGraphic {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : _sprite(std::move(sprite)) {}
    SpriteRenderer(const SpriteRenderer& o) = default;

    /// The sprite drawn (null draws nothing).
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    /// Tint multiplied with the sprite's pixels (white: as drawn; alpha fades).
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Mirrors left-right about the pivot.
    bool flipX() const { return _flipX; }
    void SetFlipX(bool on) { _flipX = on; }
    /// Mirrors top-bottom about the pivot.
    bool flipY() const { return _flipY; }
    void SetFlipY(bool on) { _flipY = on; }

    /// World-space box of the drawn sprite (a zero box at the position without a sprite).
    Bounds bounds() const override;

    // IAnimatedGraphic (the animator's colour and sprite tracks)
    void SetAnimatedColor(Color c) override { SetColor(c); }
    void SetAnimatedSprite(std::shared_ptr<Sprite> s) override { SetSprite(std::move(s)); }

    void DrawWorld(detail::DrawContext& context) override;
    std::string TypeName() const override { return "SpriteRenderer"; }

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::white();
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace engine
