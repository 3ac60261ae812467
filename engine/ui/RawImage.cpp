/*
 * Draws one quad over the element's rectangle, showing the chosen part of the texture in the
 * tinted colour.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::DrawUi(detail::DrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    const Color c = DrawColor();
    if (!rt || c.a <= 0) return;
    const Rect r = rt->rect();
    // The rectangle is in the element's own space, so its corners go through world space to the
    // target, which keeps rotation and scale.
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    detail::Quad q;
    q.corner[0] = m.Apply({r.x, r.y});
    q.corner[1] = m.Apply({r.xMax(), r.y});
    q.corner[2] = m.Apply({r.xMax(), r.yMax()});
    q.corner[3] = m.Apply({r.x, r.yMax()});
    q.u0 = _uv.x;
    q.v0 = _uv.y;
    q.u1 = _uv.xMax();
    q.v1 = _uv.yMax();
    detail::EmitQuad(*ctx.batcher, q, nullptr, _texture.get(), c);
}

}  // namespace engine::ui
