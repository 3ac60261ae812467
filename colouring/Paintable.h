// A picture object (one with a SpriteRenderer) made paintable: on waking it
// gets a paint buffer of its own, a polygon collider
// following the picture's outline so that presses find it, a SaveLoad
// component for its image file, and its own copy of the overlay material
// "Sprite" that shows the picture with the buffer laid over it.
//
// The buffer's pixels live in memory (a Texture2D) and hold straight
// (not premultiplied) alpha, as the PNG files do: brushes paint them on the
// CPU (BufferPainter), and only the rectangles a frame changed are sent to
// the graphics device. That draws the same on every renderer, SDL's software
// one included, and lets undo keep just what a stroke changed.
//
// The fields are scene settings read when the component wakes: build the
// object inactive, add and fill the component, then activate the object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "colouring/PixelArea.h"
#include "colouring/PixelAreas.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Material;
class PolygonCollider2D;
class Sprite;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace colouring {

class SaveLoad;

/// A surface that strokes paint into.
class Paintable final : public engine::ComponentOf<Paintable> {
public:
    /// Colour the buffer is cleared to when transparent is false.
    engine::Color initColor = engine::Color::white();
    /// Picture copied into the buffer after clearing when useTexture is true.
    std::shared_ptr<engine::Texture> initTexture;
    /// Clear to fully transparent instead of initColor.
    bool transparent = true;
    /// Copy initTexture into the buffer after clearing.
    bool useTexture = false;
    /// Size the buffer to the screen and stretch the object over the main camera's view.
    bool useScreenSize = false;
    /// The overlay material leaves the picture out under the paint.
    bool hideBase = false;
    /// Buffer resolution multiplier.
    int texScale = 1;
    /// The picture's line art (a texture over the same area as the picture),
    /// drawn over the paint by the scene: region fills stop at its lines.
    /// Without it a region fill stops only at the picture's edge.
    std::shared_ptr<engine::Texture> lineArt;
    /// Shows the picture, its paint and its line art as one picture (the
    /// overlay material draws a composite kept up to date with the paint),
    /// so that the screen composes one layer instead of three; the scene
    /// then draws no line art of its own. Needs lineArt.
    bool composeLineArt = false;

    Paintable() = default;
    /// A clone sets itself up again (its own buffer and material).
    Paintable(const Paintable& o);

    int TexScale() const { return texScale; }
    /// The object's own overlay material.
    const std::shared_ptr<engine::Material>& Mat() const { return _mat; }
    /// The file component on this object.
    colouring::SaveLoad* SaveLoad() const;
    /// The paint buffer (null when the set-up failed: no SpriteRenderer or no sprite).
    const std::shared_ptr<engine::Texture2D>& Buffer() const { return _buffer; }
    /// The picture's alpha at each buffer pixel (bottom row first): paint
    /// stays within it.
    const std::vector<uint8_t>& Shape() const { return _shape; }
    /// The line art's alpha at each buffer pixel (empty without line art).
    const std::vector<uint8_t>& Lines() const { return _lines; }
    /// Pixels changed since ResetChangedArea (what a stroke touched).
    const PixelArea& changedArea() const { return _changed; }
    /// Records a change of the buffer's pixels in the area.
    void MarkChanged(const PixelArea& area) {
        _changed.Add(area);
        _unshown.Add(area);
    }
    /// What the screen shows of the picture: the composite (composeLineArt)
    /// or the buffer.
    const std::shared_ptr<engine::Texture2D>& Shown() const {
        return _composite ? _composite : _buffer;
    }
    /// Brings the composite up to date with the paint (the engine calls it
    /// before each frame; tests may call it at once).
    void Compose();
    void LateUpdate() override { Compose(); }
    void ResetChangedArea() { _changed = {}; }
    /// The object's sprite renderer.
    engine::SpriteRenderer* Renderer() const;
    /// The collider added to the object.
    engine::PolygonCollider2D* PolyCollider() const;
    /// The picture shown when the surface was set up; its name names the saved file.
    const std::shared_ptr<engine::Sprite>& Sprite() const { return _sprite; }
    /// Base buffer size in pixels, before texScale.
    int TexWidth() const { return _texWidth; }
    int TexHeight() const { return _texHeight; }

    /// Resets the buffer: cleared (transparent or initColor), then the start
    /// picture when useTexture is set, cut to the picture's shape.
    void ClearBuffer();
    /// Cuts the buffer to the picture's shape: paint over the picture's
    /// transparent pixels is taken away, so the overlay shows paint only on
    /// the picture (brushes keep to the shape as they paint; files loaded
    /// and start pictures are cut by this).
    void MaskToPicture();

    void Awake() override;
    std::string TypeName() const override { return "Paintable"; }

private:
    std::shared_ptr<engine::Material> _mat;
    engine::Ref<colouring::SaveLoad> _saveLoad;
    void BuildShape();
    // The alpha of a texture at each buffer pixel (the texture stretched over the buffer).
    std::vector<uint8_t> AlphaAtBufferPixels(const engine::Texture& texture) const;
    std::shared_ptr<engine::Texture2D> _buffer;
    std::vector<uint8_t> _shape, _lines;
    std::vector<engine::Color32> _lineColours;  // the line art at buffer pixels (composeLineArt)
    std::shared_ptr<engine::Texture2D> _composite;
    PixelArea _changed;
    PixelAreas _unshown;  // changed since the composite was last made
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::PolygonCollider2D> _collider;
    std::shared_ptr<engine::Sprite> _sprite;
    int _texWidth = 0, _texHeight = 0;
};

}  // namespace colouring
