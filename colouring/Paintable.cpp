/*
 * Turns a sprite object into a surface that can be painted. Awake builds everything in a fixed
 * order: collider and file component, buffer, shape and line masks, material, then the first clear
 * and composite. Pixel changes are reported through MarkChanged, which feeds two separate records:
 * one that callers reset themselves, and one that Compose empties when it blends white picture,
 * paint and line art again in just those rectangles. The masks are sampled at buffer resolution,
 * so one index addresses the same spot in the buffer, the masks and the composite.
 */
#include "colouring/Paintable.h"

#include <algorithm>

#include "colouring/ColouringResources.h"
#include "colouring/SaveLoad.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteOutline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace colouring {

// Only the scene settings are copied, and initTexture and lineArt stay shared with the source.
// Buffer, masks, material and component references start empty, and the clone's own Awake fills
// them.
Paintable::Paintable(const Paintable& o)
    : engine::ComponentOf<Paintable>(o),
      initColor(o.initColor),
      initTexture(o.initTexture),
      transparent(o.transparent),
      useTexture(o.useTexture),
      useScreenSize(o.useScreenSize),
      hideBase(o.hideBase),
      texScale(o.texScale),
      lineArt(o.lineArt),
      composeLineArt(o.composeLineArt) {}

colouring::SaveLoad* Paintable::SaveLoad() const {
    return _saveLoad.get();
}
engine::SpriteRenderer* Paintable::Renderer() const {
    return _renderer.get();
}
engine::PolygonCollider2D* Paintable::PolyCollider() const {
    return _collider.get();
}

void Paintable::Awake() {
    engine::GameObject& go = gameObject();
    engine::SpriteRenderer* renderer = go.GetComponent<engine::SpriteRenderer>();
    // Returning here leaves Buffer() null and adds no components; ClearBuffer, Compose and
    // MaskToPicture each check for that state and do nothing.
    if (!renderer || !renderer->sprite()) {
        engine::Debug::LogError("Paintable on '" + go.name() +
                                "' needs a SpriteRenderer showing a picture");
        return;
    }
    // A clone already carries the collider and file component of its source.
    engine::PolygonCollider2D* collider = go.GetComponent<engine::PolygonCollider2D>();
    if (!collider) collider = &go.AddComponent<engine::PolygonCollider2D>();
    _collider = engine::Ref<engine::PolygonCollider2D>(collider);
    colouring::SaveLoad* files = go.GetComponent<colouring::SaveLoad>();
    if (!files) files = &go.AddComponent<colouring::SaveLoad>();
    _saveLoad = engine::Ref<colouring::SaveLoad>(files);

    _renderer = engine::Ref<engine::SpriteRenderer>(renderer);
    _sprite = renderer->sprite();
    // The collider follows the picture's traced outline, hollows included.
    std::vector<std::vector<engine::Vector2>> shape = engine::SpriteOutline::Trace(*_sprite);
    // When tracing finds no outline, the sprite's own physics shape stands in, so that presses can
    // still hit the picture.
    if (shape.empty()) shape = _sprite->physicsShape();
    collider->SetPathCount(static_cast<int>(shape.size()));
    for (size_t i = 0; i < shape.size(); ++i) collider->SetPath(static_cast<int>(i), shape[i]);

    if (useScreenSize) {
        _texWidth = engine::Screen::width();
        _texHeight = engine::Screen::height();
        if (engine::Camera* main = engine::Camera::main()) {
            // An orthographic view is twice the size high and that times the aspect wide. Size 5
            // with aspect 1.5 gives a scale of 15 by 10, which fills the view for an unparented
            // sprite one unit square.
            const float o = main->orthographicSize(), a = main->aspect();
            transform().SetLocalScale({2 * o * a, 2 * o, 1});
        }
    } else {
        _texWidth = _sprite->texture()->width();
        _texHeight = _sprite->texture()->height();
    }
    // Zero or a negative multiplier counts as 1, so the buffer never gets an empty or negative
    // size from it.
    const int scale = texScale > 0 ? texScale : 1;
    _buffer = engine::Texture2D::Create(scale * _texWidth, scale * _texHeight);
    _buffer->SetName(go.name() + " paint");
    _buffer->SetFilterMode(engine::FilterMode::Bilinear);
    // Needs the buffer's size, so it comes after the buffer is created; it must also run before
    // ClearBuffer, which cuts the paint to this mask.
    BuildShape();

    // A copy of the shared material, because the textures and flags set below belong to this
    // object alone.
    _mat = std::make_shared<engine::Material>(*ColouringResources::SpriteMaterial());
    _mat->SetTexture("_MainTex", _sprite->texture());
    if (composeLineArt && lineArt && lineArt->asTexture2D()) {
        // The line art at buffer pixels, for the composite.
        const engine::Texture2D& art = *lineArt->asTexture2D();
        const int w = _buffer->width(), h = _buffer->height();
        _lineColours.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                _lineColours[static_cast<size_t>(y * w + x)] = art.GetPixel32(
                    std::min(art.width() - 1, (2 * x + 1) * art.width() / (2 * w)),
                    std::min(art.height() - 1, (2 * y + 1) * art.height() / (2 * h)));
        _composite = engine::Texture2D::Create(w, h);
        _composite->SetName(go.name() + " shown");
        _composite->SetFilterMode(engine::FilterMode::Bilinear);
    }
    // Set only after the composite has been decided on, since Shown() picks the composite when
    // there is one and the plain buffer otherwise.
    _mat->SetTexture("_OverlayTex", Shown());
    _mat->SetFloat("_OverlayOpacity", 1);
    // The composite holds the picture itself.
    _mat->SetInt("_HideBase", hideBase || _composite ? 1 : 0);
    renderer->SetMaterial(_mat);

    // The clear marks the whole buffer as changed, so the Compose after it fills the entire
    // composite.
    ClearBuffer();
    Compose();
}

std::vector<uint8_t> Paintable::AlphaAtBufferPixels(const engine::Texture& texture) const {
    const int w = _buffer->width(), h = _buffer->height();
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    const engine::Texture2D* picture = texture.asTexture2D();
    if (!picture) return out;  // drawn on the device only: taken as solid
    // Each buffer pixel takes the alpha of the texel under its centre.
    const int tw = picture->width(), th = picture->height();
    const std::vector<engine::Color32>& px = picture->GetPixels32();
    for (int y = 0; y < h; ++y) {
        // Integer form of (y + 0.5) * th / h. With 4 buffer rows over 2 texture rows, y = 0, 1, 2,
        // 3 gives rows 0, 0, 1, 1.
        const int ty = std::min(th - 1, (2 * y + 1) * th / (2 * h));
        for (int x = 0; x < w; ++x) {
            const int tx = std::min(tw - 1, (2 * x + 1) * tw / (2 * w));
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                px[static_cast<size_t>(ty) * static_cast<size_t>(tw) + static_cast<size_t>(tx)].a;
        }
    }
    return out;
}

void Paintable::BuildShape() {
    // The buffer spans the picture's whole texture.
    if (_sprite && _sprite->texture())
        _shape = AlphaAtBufferPixels(*_sprite->texture());
    else
        _shape.assign(
            static_cast<size_t>(_buffer->width()) * static_cast<size_t>(_buffer->height()), 255);
    if (lineArt) _lines = AlphaAtBufferPixels(*lineArt);
}

void Paintable::ClearBuffer() {
    if (!_buffer) return;
    const int w = _buffer->width(), h = _buffer->height();
    std::vector<engine::Color32>& px = _buffer->ChangingArea(0, 0, w, h);
    // The transparent flag wins over initColor, which is then ignored.
    const engine::Color32 start =
        engine::Color32::From(transparent ? engine::Color::clear() : initColor);
    std::fill(px.begin(), px.end(), start);
    if (useTexture && initTexture) {
        std::shared_ptr<engine::Texture2D> read;
        const engine::Texture2D* image = initTexture->asTexture2D();
        if (!image) {
            // A picture on the device only (a render target): read it back once.
            read = engine::Texture2D::Create(1, 1);
            if (const auto* target = dynamic_cast<const engine::RenderTexture*>(initTexture.get());
                target && read->ReadPixels(*target))
                image = read.get();
        }
        // Still null when the texture is neither in memory nor a render target that could be read;
        // the buffer then keeps the plain clear colour.
        if (image) {
            // Copied over the whole buffer, scaled (nearest texel), replacing what was there.
            const int iw = image->width(), ih = image->height();
            const std::vector<engine::Color32>& from = image->GetPixels32();
            for (int y = 0; y < h; ++y) {
                const int sy = std::min(ih - 1, (2 * y + 1) * ih / (2 * h));
                for (int x = 0; x < w; ++x) {
                    const int sx = std::min(iw - 1, (2 * x + 1) * iw / (2 * w));
                    px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                        from[static_cast<size_t>(sy) * static_cast<size_t>(iw) +
                             static_cast<size_t>(sx)];
                }
            }
        }
    }
    // Marking before the mask is applied is enough, because only the rectangle is stored and
    // Compose reads the pixels later. The area also enters changedArea(), so a clear counts as a
    // change until ResetChangedArea.
    MarkChanged({0, 0, w, h});
    MaskToPicture();
}

void Paintable::Compose() {
    if (!_composite || _unshown.empty()) return;
    // Copied out because the next line empties the list.
    const std::vector<PixelArea> parts = _unshown.parts();
    _unshown.clear();
    const int w = _buffer->width();
    const std::vector<engine::Color32>& paint = _buffer->GetPixels32();
    // Straight-alpha "over": white picture, then paint, then line art.
    auto over = [](engine::Color32 d, engine::Color32 c) -> engine::Color32 {
        const int ca = c.a;
        if (ca == 0) return d;
        if (ca == 255) return c;
        // Half-opaque red (255, 0, 0, 128) over opaque white gives alpha 128 + 127 = 255, and mix
        // then yields 255 for red and 127 for green and blue. Dividing by outA keeps the colours
        // unpremultiplied.
        const int outA = ca + d.a * (255 - ca) / 255;
        if (outA == 0) return {};
        auto mix = [&](int cc, int dc) {
            return static_cast<uint8_t>((cc * ca + dc * d.a * (255 - ca) / 255) / outA);
        };
        return {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(outA)};
    };
    for (const PixelArea& part : parts) {
        // Clipping keeps every index inside the arrays, even if a caller marked an area reaching
        // past the buffer's edge.
        const PixelArea a = part.ClippedTo(_buffer->width(), _buffer->height());
        if (a.empty()) continue;
        // The returned array covers the whole composite, not just the area, so it is indexed with
        // the full buffer width.
        std::vector<engine::Color32>& out =
            _composite->ChangingArea(a.x0, a.y0, a.width(), a.height());
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                const size_t i =
                    static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                // Only the picture's alpha is used, not its colours. Line art goes on last and is
                // not cut to the shape, so a line pixel where the shape's alpha is 0 still shows.
                engine::Color32 c{255, 255, 255, _shape[i]};
                c = over(c, paint[i]);
                out[i] = over(c, _lineColours[i]);
            }
    }
}

void Paintable::MaskToPicture() {
    // The loop uses one index for both arrays, so a buffer whose pixel count differs from the mask
    // is left untouched.
    if (!_buffer || _shape.size() != _buffer->GetPixels32().size()) return;
    const int w = _buffer->width(), h = _buffer->height();
    std::vector<engine::Color32>& px = _buffer->ChangingArea(0, 0, w, h);
    for (size_t i = 0; i < px.size(); ++i) {
        engine::Color32& p = px[i];
        // Alpha is only ever lowered: under a shape alpha of 128, paint at 255 becomes 128 and
        // paint at 60 stays 60. Repeating the cut changes nothing. No change is recorded here, so
        // a caller has to mark the area itself, as ClearBuffer does.
        if (p.a > _shape[i]) p.a = _shape[i];
    }
}

}  // namespace colouring
