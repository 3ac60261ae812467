/*
 * Places the sprite's local box with the object's transform, as a world-space box for bounds() and
 * as a textured quad for DrawWorld. Flips negate local coordinates before the transform, so they
 * mirror about the local origin and turn with the object.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RenderDraw.h"

namespace engine {

namespace {
// Takes the extremes over all four corners, since a rotation can make any of them the outermost.
Bounds Transformed(const Affine2D& m, Vector2 lo, Vector2 hi, float z) {
    const Vector2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    Vector2 mn = c[0], mx = c[0];
    for (const Vector2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return {Vector3(mn.x, mn.y, z), Vector3(mx.x, mx.y, z)};
}
}  // namespace

Bounds SpriteRenderer::bounds() const {
    const Vector3 pos = transform().position();
    if (!_sprite) return {pos, pos};
    Bounds local = _sprite->bounds();
    Vector2 lo = local.min.XY(), hi = local.max.XY();
    // Negating reverses the order, so the ends are swapped to keep lo below hi: -1 to 3 becomes -3
    // to 1.
    if (_flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
    if (_flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
    return Transformed(transform().localToWorld(), lo, hi, pos.z);
}

void SpriteRenderer::DrawWorld(detail::DrawContext& ctx) {
    // Returning here also skips MarkVisible.
    if (!_sprite || _color.a <= 0) return;
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    Bounds local = _sprite->bounds();
    float x0 = local.min.x, x1 = local.max.x, y0 = local.min.y, y1 = local.max.y;
    // No swap here, unlike in bounds(): each corner keeps its texture coordinate but moves to the
    // other side, which is what mirrors the picture.
    if (_flipX) x0 = -x0, x1 = -x1;
    if (_flipY) y0 = -y0, y1 = -y1;
    const Rect uv = _sprite->textureRectUV();
    detail::Quad q;
    q.corner[0] = m.Apply({x0, y0});
    q.corner[1] = m.Apply({x1, y0});
    q.corner[2] = m.Apply({x1, y1});
    q.corner[3] = m.Apply({x0, y1});
    q.u0 = uv.x;
    q.v0 = uv.y;
    q.u1 = uv.xMax();
    q.v1 = uv.yMax();
    detail::EmitQuad(*ctx.batcher, q, sharedMaterial().get(), _sprite->texture().get(), _color);
    MarkVisible();
}

}  // namespace engine
