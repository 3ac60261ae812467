/*
 * Registers the mask with the renderer while the component is enabled, and supplies its sprite as
 * one textured quad when a draw asks for coverage. Both the box and the quad start from the
 * sprite's local bounds: bounds() takes them to world space, DrawMask on to the target. Without a
 * sprite the box shrinks to the object's position and nothing is drawn.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/render/detail/RenderQueue.h"

namespace engine {

// Runs even if OnDisable has already unregistered this mask, so unregistering may happen twice.
SpriteMask::~SpriteMask() {
    detail::UnregisterSpriteMask(this);
}

void SpriteMask::OnEnable() {
    detail::RegisterSpriteMask(this);
}
void SpriteMask::OnDisable() {
    detail::UnregisterSpriteMask(this);
}

Bounds SpriteMask::bounds() const {
    const Vector3 pos = transform().position();
    if (!_sprite) return {pos, pos};
    const Bounds local = _sprite->bounds();
    const Affine2D m = transform().localToWorld();
    // All four corners are needed, because under rotation min and max alone no longer span the
    // box.
    const Vector2 c[4] = {m.Apply(local.min.XY()), m.Apply({local.max.x, local.min.y}),
                          m.Apply(local.max.XY()), m.Apply({local.min.x, local.max.y})};
    Vector2 mn = c[0], mx = c[0];
    for (const Vector2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return {Vector3(mn.x, mn.y, pos.z), Vector3(mx.x, mx.y, pos.z)};
}

void SpriteMask::DrawMask(detail::DrawContext& ctx) const {
    if (!_sprite || !_sprite->texture()) return;
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    const Bounds local = _sprite->bounds();
    const Rect uv = _sprite->textureRectUV();
    detail::Quad q;
    q.corner[0] = m.Apply(local.min.XY());
    q.corner[1] = m.Apply({local.max.x, local.min.y});
    q.corner[2] = m.Apply(local.max.XY());
    q.corner[3] = m.Apply({local.min.x, local.max.y});
    q.u0 = uv.x;
    q.v0 = uv.y;
    q.u1 = uv.xMax();
    q.v1 = uv.yMax();
    // No material and a white tint, so the quad carries the sprite's own alpha unchanged.
    detail::EmitQuad(*ctx.batcher, q, nullptr, _sprite->texture().get(), Color::white());
}

}  // namespace engine
