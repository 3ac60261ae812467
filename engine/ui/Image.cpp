/*
 * Draws a sprite or a plain colour as textured quads. DrawUi starts from the element's local
 * rectangle and the sprite's texture part, adjusts them for the image type, and hands them to
 * Emit, which maps the corners to the target and passes the quad to the batcher. Sliced images
 * emit up to nine quads and return early; the other types end in the single Emit at the bottom.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The corners run bottom-left, bottom-right, top-right, top-left. Each is transformed on its own,
// so a rotated element keeps its shape.
void Emit(detail::DrawContext& ctx, const Affine2D& m, Rect r, float u0, float v0, float u1,
          float v1, const Texture* tex, Color c) {
    detail::Quad q;
    q.corner[0] = m.Apply({r.x, r.y});
    q.corner[1] = m.Apply({r.xMax(), r.y});
    q.corner[2] = m.Apply({r.xMax(), r.yMax()});
    q.corner[3] = m.Apply({r.x, r.yMax()});
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    detail::EmitQuad(*ctx.batcher, q, nullptr, tex, c);
}
}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !_sprite) return;
    // A sprite 64 pixels wide at 50 pixels per unit gets k = 2 and a width of 128.
    const float k = 100.0f / _sprite->pixelsPerUnit();
    rt->SetSizeDelta({_sprite->rect().width * k, _sprite->rect().height * k});
}

void Image::DrawUi(detail::DrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    const Color c = DrawColor();
    if (!rt || c.a <= 0) return;
    Rect r = rt->rect();
    // Also keeps the height nonzero for the aspect division below.
    if (r.width <= 0 || r.height <= 0) return;
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    const Texture* tex = _sprite ? _sprite->texture().get() : nullptr;
    Rect uv = _sprite ? _sprite->textureRectUV() : Rect{0, 0, 1, 1};

    if (_sprite && _type == ImageType::Sliced) {
        const Vector4 b = _sprite->border();
        const float k = 100.0f / _sprite->pixelsPerUnit();  // canvas units per sprite pixel
        float l = b.x * k, bo = b.y * k, rr = b.z * k, t = b.w * k;
        // Borders wider than the rectangle shrink together.
        const float sx = (l + rr) > r.width ? r.width / (l + rr) : 1;
        const float sy = (bo + t) > r.height ? r.height / (bo + t) : 1;
        // Each axis shrinks on its own. Borders of 30 and 50 in a rectangle 40 wide give sx = 0.5,
        // so they become 15 and 25 and the middle column vanishes.
        l *= sx, rr *= sx, bo *= sy, t *= sy;
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
        const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
        const Rect pr = _sprite->rect();
        // Texture cuts use the unshrunk border in sprite pixels, so a shrunk border still shows
        // its whole part of the sprite. Entry i here belongs to entry i of xs.
        const float us[4] = {pr.x / tw, (pr.x + b.x) / tw, (pr.xMax() - b.z) / tw, pr.xMax() / tw};
        const float vs[4] = {pr.y / th, (pr.y + b.y) / th, (pr.yMax() - b.w) / th, pr.yMax() / th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (cell.width <= 0 || cell.height <= 0) continue;
                Emit(ctx, m, cell, us[i], vs[j], us[i + 1], vs[j + 1], tex, c);
            }
        return;
    }
    if (_sprite && _type == ImageType::Simple && _preserveAspect) {
        const float sa = _sprite->rect().width / std::max(1e-6f, _sprite->rect().height);
        const float ra = r.width / r.height;
        // A 200 x 100 sprite in a 100 x 100 rectangle has sa = 2 against ra = 1, so the height
        // becomes 50 and the rectangle moves up by 25.
        if (sa > ra) {
            const float h = r.width / sa;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        } else {
            const float w = r.height * sa;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        }
    }
    if (_type == ImageType::Filled) {
        if (_fillAmount <= 0) return;
        const float f = _fillAmount;
        if (_fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture part are cut by the same fraction, so the picture is cropped
            // and not squeezed.
            const float w = r.width * f, du = uv.width * f;
            if (_fillOrigin == 0) {
                r.width = w;
                uv.width = du;
            } else {
                // The far edge must be read before the width changes. With x = -100, width 200 and
                // fill 0.25, the part shown starts at 50 and is 50 wide.
                r.x = r.xMax() - w;
                r.width = w;
                uv.x = uv.xMax() - du;
                uv.width = du;
            }
        } else {
            const float h = r.height * f, dv = uv.height * f;
            if (_fillOrigin == 0) {
                r.height = h;
                uv.height = dv;
            } else {
                r.y = r.yMax() - h;
                r.height = h;
                uv.y = uv.yMax() - dv;
                uv.height = dv;
            }
        }
    }
    Emit(ctx, m, r, uv.x, uv.y, uv.xMax(), uv.yMax(), tex, c);
}

}  // namespace engine::ui
