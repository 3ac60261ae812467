/*
 * Measures and draws a label through textures from detail::CachedText. The preferred sizes are
 * measured at the plain font size, where one texel counts as one canvas unit. DrawUi renders at
 * the on-screen size instead and divides by the scale k to get back to canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/render/detail/RenderText.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::shared_ptr<Font> Text::font() const {
    return _font ? _font : Font::Default(_style);
}

float Text::preferredWidth() const {
    std::shared_ptr<Font> f = font();
    if (!f || _text.empty()) return 0;
    std::shared_ptr<Texture2D> t =
        detail::CachedText(*f, _text, _fontSize, 0, AlignmentOf(_alignment));
    return t ? static_cast<float>(t->width()) : 0;
}

float Text::preferredHeight() const {
    std::shared_ptr<Font> f = font();
    const RectTransform* rt = rectTransform();
    if (!f || _text.empty()) return 0;
    // At least 1, because 0 would switch wrapping off: a rectangle 0.4 units wide floors to 0.
    const int wrap = (_wrap == HorizontalWrapMode::Wrap && rt)
                         ? std::max(1, static_cast<int>(std::floor(rt->rect().width)))
                         : 0;
    std::shared_ptr<Texture2D> t =
        detail::CachedText(*f, _text, _fontSize, wrap, AlignmentOf(_alignment));
    return t ? static_cast<float>(t->height()) : 0;
}

void Text::DrawUi(detail::DrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    const Color c = DrawColor();
    // Leaves before any text is rendered when nothing would be visible.
    if (!rt || _text.empty() || c.a <= 0) return;
    std::shared_ptr<Font> f = font();
    if (!f) return;
    const Rect r = rt->rect();
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    const float pxPerUnit = detail::PixelScale(m);
    if (pxPerUnit <= 0) return;
    const int renderSize = detail::QuantizeTextSize(static_cast<float>(_fontSize) * pxPerUnit);
    // Texture pixels per canvas unit at this render size.
    const float k = static_cast<float>(renderSize) / static_cast<float>(_fontSize);
    // The wrap width is in texels of the render size: with k = 2, a rectangle 200 units wide wraps
    // at 400.
    const int wrap = _wrap == HorizontalWrapMode::Wrap
                         ? std::max(1, static_cast<int>(std::floor(r.width * k)))
                         : 0;
    std::shared_ptr<Texture2D> t =
        detail::CachedText(*f, _text, renderSize, wrap, AlignmentOf(_alignment));
    if (!t) return;
    const float w = t->width() / k, h = t->height() / k;
    const Vector2 a = AnchorPoint(_alignment);
    // The anchor shares out the spare room: 150 units of text in a width of 200 with a.x = 0.5
    // starts 25 units in. Text larger than the rectangle gives a negative offset.
    float x = r.x + (r.width - w) * a.x, y = r.y + (r.height - h) * a.y;
    detail::Quad q;
    q.corner[0] = m.Apply({x, y});
    q.corner[1] = m.Apply({x + w, y});
    q.corner[2] = m.Apply({x + w, y + h});
    q.corner[3] = m.Apply({x, y + h});
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        // Axis-aligned: put texels on whole pixels so the text stays crisp.
        const Vector2 snap{std::round(q.corner[3].x) - q.corner[3].x,
                           std::round(q.corner[3].y) - q.corner[3].y};
        // All corners move by the same amount, so the quad keeps its size.
        for (Vector2& p : q.corner) p += snap;
    }
    detail::EmitQuad(*ctx.batcher, q, nullptr, t.get(), c);
}

}  // namespace engine::ui
