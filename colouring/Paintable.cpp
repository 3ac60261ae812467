/*
 * Builds a picture's paint surface and keeps the paint within the picture's shape. Awake fits the
 * collider to the outline, creates the buffer, gives the renderer a material that shows picture
 * and paint together, and ends with ClearBuffer. ClearBuffer fills the buffer with its starting
 * content and hands over to MaskToPicture, which trims it by the picture's alpha. Both put back
 * the render target they found, so they can be called in the middle of other drawing.
 */
#include "colouring/Paintable.h"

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

namespace colouring {

// The buffer, material and component references are left empty on purpose: with a shared buffer,
// strokes on the clone would also appear on its source.
Paintable::Paintable(const Paintable& o)
    : engine::ComponentOf<Paintable>(o),
      initColor(o.initColor),
      initTexture(o.initTexture),
      transparent(o.transparent),
      useTexture(o.useTexture),
      useScreenSize(o.useScreenSize),
      hideBase(o.hideBase),
      texScale(o.texScale) {}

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
    // Leaving here keeps _buffer null. ClearBuffer and MaskToPicture then do nothing, and
    // InputController refuses to start a stroke on the object.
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
    // When tracing finds no path, the sprite's own physics shape stands in for it.
    if (shape.empty()) shape = _sprite->physicsShape();
    collider->SetPathCount(static_cast<int>(shape.size()));
    for (size_t i = 0; i < shape.size(); ++i) collider->SetPath(static_cast<int>(i), shape[i]);

    if (useScreenSize) {
        _texWidth = engine::Screen::width();
        _texHeight = engine::Screen::height();
        if (engine::Camera* main = engine::Camera::main()) {
            const float o = main->orthographicSize(), a = main->aspect();
            // A view of orthographic size o is 2 * o high and 2 * o * a wide. With o = 5 and
            // aspect 1.5 the scale is 15 x 10, which fills the view when the sprite measures one
            // unit per side.
            transform().SetLocalScale({2 * o * a, 2 * o, 1});
        }
    } else {
        _texWidth = _sprite->texture()->width();
        _texHeight = _sprite->texture()->height();
    }
    // Zero and negative multipliers count as 1. A 512 x 256 texture with texScale 2 gets a 1024 x
    // 512 buffer, while _texWidth and _texHeight keep the unscaled size.
    const int scale = texScale > 0 ? texScale : 1;
    _buffer = engine::RenderTexture::Create(scale * _texWidth, scale * _texHeight);
    _buffer->SetName(go.name() + " paint");
    _buffer->SetFilterMode(engine::FilterMode::Bilinear);
    _buffer->Create();

    // The shared material is copied before it is changed; setting the overlay on the shared one
    // would affect other pictures that use it.
    _mat = std::make_shared<engine::Material>(*ColouringResources::SpriteMaterial());
    _mat->SetTexture("_MainTex", _sprite->texture());
    _mat->SetTexture("_OverlayTex", _buffer);
    _mat->SetFloat("_OverlayOpacity", 1);
    _mat->SetInt("_HideBase", hideBase ? 1 : 0);
    renderer->SetMaterial(_mat);

    // Comes last because the clear needs _buffer and the mask needs _sprite.
    ClearBuffer();
}

void Paintable::ClearBuffer() {
    if (!_buffer) return;
    const std::shared_ptr<engine::RenderTexture> previous = engine::Graphics::activeRenderTarget();
    engine::Graphics::SetRenderTarget(_buffer);
    engine::Graphics::Clear(transparent ? engine::Color::clear() : initColor);
    // The start picture goes in after the clear, which would otherwise wipe it, and before the
    // mask, so it is trimmed like any paint.
    if (useTexture && initTexture) engine::Graphics::Blit(*initTexture, *_buffer);
    engine::Graphics::SetRenderTarget(previous);
    MaskToPicture();
}

void Paintable::MaskToPicture() {
    if (!_buffer || !_sprite || !_sprite->texture()) return;
    const std::shared_ptr<engine::RenderTexture> previous = engine::Graphics::activeRenderTarget();
    engine::Graphics::SetRenderTarget(_buffer);
    engine::Graphics::SetPixelView();
    // The buffer spans the picture's whole texture (TexWidth x TexHeight).
    engine::Graphics::DrawTexture(
        {0, 0, static_cast<float>(_buffer->width()), static_cast<float>(_buffer->height())},
        *_sprite->texture(), engine::Color::white(), engine::BlendMode::AlphaMask);
    engine::Graphics::SetRenderTarget(previous);
    // A view set by the caller is lost here, which is why DrawQueued draws its stamps before it
    // calls this method.
    engine::Graphics::ResetView();
}

}  // namespace colouring
