// Sprites: a rectangle of a texture with a pivot and a pixels-per-unit
// scale, the pictures that SpriteRenderer and ui::Image show.
//
// A sprite's rectangle is in texture pixels (origin bottom-left); its pivot
// is normalised (0, 0 bottom-left, 1, 1 top-right of the rectangle) and is
// the point placed at the object's position. With 100 pixels per unit a
// 250-pixel-wide sprite is 2.5 world units wide at scale 1.
//
// Sprites are shared as std::shared_ptr<Sprite> and never change after
// creation. The factories for emoji pictures, text and plain shapes cache
// what they make: asking twice for the same picture returns the same sprite.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Texture;

/// A picture cut from a texture.
class Sprite {
public:
    /// A sprite over rect (texture pixels) of the texture. border holds the
    /// widths, in pixels, of the edges that nine-slice drawing keeps unstretched
    /// (x left, y bottom, z right, w top). Returns null for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          Vector4 border = {});
    /// A sprite over the whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    /// A colour emoji picture (Noto Color Emoji) whose larger side is
    /// pixelSize pixels at 100 pixels per unit (pixelSize / 100 world units),
    /// pivot at its centre, trimmed to the drawn pixels. On a screen larger
    /// than 1280 x 720 the picture is drawn with PictureDensity() times as
    /// many pixels, and as many more pixels per unit, so it keeps its size
    /// and stays sharp. Null, with one error line naming the font package,
    /// when the emoji font is missing or the text draws nothing. Equal
    /// requests share one sprite while any of them holds it (FromText too).
    static std::shared_ptr<Sprite> FromEmoji(const std::string& utf8, int pixelSize);
    /// How many times its nominal pixels an emoji picture gets on the
    /// screen as it is now: the screen's size over 1280 x 720 (the smaller
    /// ratio), in quarter steps from 1 to 3. Pictures made for 100 pixels
    /// per unit are drawn at 50 screen pixels per unit on 1280 x 720, so
    /// even at twice their scale they keep a pixel of their own per screen
    /// pixel on any screen up to 3840 x 2160.
    static float PictureDensity();
    /// Text drawn in the default font (Andika) at pixelSize pixels per em in
    /// the colour, pivot at the centre. trim cuts the picture to the drawn
    /// pixels (plus a 2-pixel margin); without it the sprite keeps the full
    /// line height, so letters share a baseline. Null when the font is missing.
    static std::shared_ptr<Sprite> FromText(const std::string& text, int pixelSize,
                                            Color colour = Color::white(), bool trim = true);
    /// A filled, anti-aliased circle of the diameter in pixels.
    static std::shared_ptr<Sprite> Circle(int diameterPixels, Color colour = Color::white());
    /// A filled, anti-aliased rectangle with rounded corners (radius in
    /// pixels); its border is the radius, so it nine-slices cleanly.
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius,
                                               Color colour = Color::white());

    /// The texture the sprite is cut from.
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    /// Rectangle in texture pixels, origin bottom-left.
    Rect rect() const { return _rect; }
    /// Rectangle in texture coordinates (0-1).
    Rect textureRectUV() const;
    /// Pivot, normalised over the rectangle.
    Vector2 pivot() const { return _pivot; }
    /// Pivot in pixels from the rectangle's bottom-left corner.
    Vector2 pivotPixels() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    /// Pixels per world unit.
    float pixelsPerUnit() const { return _ppu; }
    /// Nine-slice border, pixels (x left, y bottom, z right, w top).
    Vector4 border() const { return _border; }
    /// Size in local units at scale 1.
    Vector2 size() const { return {_rect.width / _ppu, _rect.height / _ppu}; }
    /// Box of the sprite in local units, relative to the pivot (z = 0).
    Bounds bounds() const;
    /// A name for log lines and saved files.
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    /// Outline mesh: a convex polygon around the drawn pixels (alpha above a
    /// small threshold), in local units relative to the pivot, counter-clockwise.
    /// The whole rectangle for opaque pictures and render-target textures.
    const std::vector<Vector2>& vertices() const;
    /// Texture coordinates of the outline vertices (0-1, bottom-left origin).
    const std::vector<Vector2>& uv() const;
    /// Triangles of the outline mesh, three indices each.
    const std::vector<uint16_t>& triangles() const;
    /// Collision outlines (local units): one closed path per piece; today the
    /// outline polygon.
    const std::vector<std::vector<Vector2>>& physicsShape() const;

private:
    Sprite() = default;
    void BuildOutline() const;
    std::shared_ptr<Texture> _texture;
    Rect _rect{};
    Vector2 _pivot{0.5f, 0.5f};
    float _ppu = 100;
    Vector4 _border{};
    std::string _name;
    mutable bool _outlineBuilt = false;
    mutable std::vector<Vector2> _vertices;
    mutable std::vector<Vector2> _uv;
    mutable std::vector<uint16_t> _triangles;
    mutable std::vector<std::vector<Vector2>> _shape;
};

}  // namespace engine
