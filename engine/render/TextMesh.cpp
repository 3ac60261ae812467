/*
 * Measures and draws a label from textures of its rendered text. Measuring uses one fixed pixel
 * size and remembers the result until a setter clears _measureValid; drawing picks a size to suit
 * the target. Both convert pixels to world units through Em(), so the box and the picture follow
 * the same scale.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/render/detail/RenderText.h"

namespace engine {

namespace {
// Measuring happens at this pixel size and scales with the em.
constexpr int MeasureSize = 100;
}  // namespace

void TextMesh::SetText(std::string text) {
    // Setting the same text again keeps the stored measurement.
    if (text == _text) return;
    _text = std::move(text);
    _measureValid = false;
}
void TextMesh::SetFontSize(int size) {
    _fontSize = std::max(1, size);
    _measureValid = false;
}
void TextMesh::SetCharacterSize(float s) {
    // Negative values and NaN both fail the test and become 0.
    _characterSize = s > 0 ? s : 0;
    _measureValid = false;
}
void TextMesh::SetAnchor(TextAnchor a) {
    // The anchor only shifts the box, so the measured size stays valid.
    _anchor = a;
}
void TextMesh::SetAlignment(TextAlignment a) {
    _alignment = a;
    _measureValid = false;
}

const std::shared_ptr<Font>& TextMesh::font() const {
    // Loaded on first use, and again after SetFont is given null.
    if (!_font) _font = Font::Default();
    return _font;
}
void TextMesh::SetFont(std::shared_ptr<Font> f) {
    _font = std::move(f);
    _measureValid = false;
}

Vector2 TextMesh::textSize() const {
    if (!_measureValid) {
        // Empty text, no font or no texture all count as a valid size of zero, so nothing is
        // retried until a setter clears the flag.
        _measured = {};
        if (font() && !_text.empty()) {
            std::shared_ptr<Texture2D> t =
                detail::CachedText(*font(), _text, MeasureSize, 0, _alignment);
            if (t) _measured = {static_cast<float>(t->width()), static_cast<float>(t->height())};
        }
        _measureValid = true;
    }
    // A text measured at 250 x 100 pixels with an em of 0.5 units is 1.25 x 0.5 units.
    return _measured * (Em() / MeasureSize);
}

Bounds TextMesh::bounds() const {
    const Vector3 pos = transform().position();
    const Vector2 size = textSize();
    const Vector2 a = AnchorPoint(_anchor);
    // Puts the anchor at the local origin: an anchor point of (0.5, 0.5) starts the box half its
    // size to the left and below.
    const Vector2 lo{-a.x * size.x, -a.y * size.y};
    const Affine2D m = transform().localToWorld();
    const Vector2 c[4] = {m.Apply(lo), m.Apply({lo.x + size.x, lo.y}), m.Apply(lo + size),
                          m.Apply({lo.x, lo.y + size.y})};
    Vector2 mn = c[0], mx = c[0];
    for (const Vector2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return {Vector3(mn.x, mn.y, pos.z), Vector3(mx.x, mx.y, pos.z)};
}

void TextMesh::DrawWorld(detail::DrawContext& ctx) {
    if (_text.empty() || _color.a <= 0 || !font()) return;
    const Affine2D m = ctx.view.worldToTarget * transform().localToWorld();
    const float pixelsPerUnit = detail::PixelScale(m);
    // An em of 0.5 units at 96 pixels per unit asks for size 48 before quantizing.
    const int renderSize = detail::QuantizeTextSize(Em() * pixelsPerUnit);
    std::shared_ptr<Texture2D> t = detail::CachedText(*font(), _text, renderSize, 0, _alignment);
    if (!t) return;
    // The texture's pixels are renderSize per em; the em is Em() units.
    const float k = Em() / static_cast<float>(renderSize);
    // Dividing by the size really rendered keeps quantizing from scaling the label: 120 pixels at
    // size 60 with an em of 0.5 are 1 unit.
    const Vector2 size{t->width() * k, t->height() * k};
    const Vector2 a = AnchorPoint(_anchor);
    const Vector2 lo{-a.x * size.x, -a.y * size.y};
    detail::Quad q;
    q.corner[0] = m.Apply(lo);
    q.corner[1] = m.Apply({lo.x + size.x, lo.y});
    q.corner[2] = m.Apply(lo + size);
    q.corner[3] = m.Apply({lo.x, lo.y + size.y});
    detail::EmitQuad(*ctx.batcher, q, sharedMaterial().get(), t.get(), _color);
    MarkVisible();
}

}  // namespace engine
