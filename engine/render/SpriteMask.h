// A sprite mask: the sprite's pixels, placed by the object's transform,
// mark where masked renderers show. Renderers whose mask interaction is
// VisibleInsideMask draw only where a mask in the camera's view covers the
// point, VisibleOutsideMask only where none does; every other pixel of the
// target stays exactly as it was. Coverage follows the sprite's alpha, so
// an anti-aliased edge stays soft. Several masks cover their union. The mask
// itself draws nothing; it is seen by a camera whose culling mask includes
// the object's layer.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;
namespace detail {
struct DrawContext;
}

/// Marks where masked renderers show.
class SpriteMask final : public ComponentOf<SpriteMask> {
public:
    SpriteMask() = default;
    explicit SpriteMask(std::shared_ptr<Sprite> sprite) : _sprite(std::move(sprite)) {}
    SpriteMask(const SpriteMask& o) : ComponentOf(o), _sprite(o._sprite) {}
    ~SpriteMask() override;

    /// The sprite whose opaque pixels cover (null covers nothing).
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    /// World-space box of the covered area.
    Bounds bounds() const;
    /// Draws the coverage through the context (engine internals).
    void DrawMask(detail::DrawContext& context) const;

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "SpriteMask"; }

private:
    std::shared_ptr<Sprite> _sprite;
};

}  // namespace engine
