// Materials: a named shader kind plus the properties it reads (textures,
// floats, integers, colours, 4-vectors, texture offset and scale).
//
// The renderer knows these shader kinds (Shaders:: names below); each says
// which properties it reads. An unknown kind draws like "Sprites/Default"
// and is reported once.
//   Sprites/Default, UI/Default, Unlit/Transparent, Unlit/Texture
//       "_MainTex" (texture; the sprite's texture when unset) with its offset
//       and scale, tinted by "_Color" (white when unset) and the vertex colour.
//   Unlit/Color      "_Color" only, no texture.
//   Sprites/Overlay  the main texture as above, then "_OverlayTex" laid over
//       it at opacity "_OverlayOpacity" (float, 1 when unset); "_HideBase"
//       (int) 1 leaves the main texture out.
//   Brush            "_BrushTex" tinted by "_BrushColor", combined with the
//       target by "_BlendOp" (int: 0 add, 1 subtract, 2 reverse subtract,
//       3 min, 4 max; 0 when unset).
//   Pattern          as Brush, with "_BrushTex" repeated "_PatternScale"
//       (float) times across the mesh. Drawn with Graphics::DrawMesh and a
//       "_BrushScale" (4-vector: x, y the stamp's stretch) set, the pattern
//       is anchored to the world instead: one tile per 1 / "_PatternScale"
//       world units, x divided by y / x of the stretch so tiles stay square.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Texture;

/// How drawn pixels combine with what the target holds.
enum class BlendMode {
    Alpha,            ///< src * a + dst * (1 - a) (default)
    Additive,         ///< src * a + dst
    Multiply,         ///< src * dst
    ReverseSubtract,  ///< dst - src * a, alpha too (erasing)
    Subtract,         ///< src * a - dst
    Opaque,           ///< src replaces dst
    Premultiplied,    ///< src + dst * (1 - a), for premultiplied colours
    Min,              ///< per-channel minimum
    Max,              ///< per-channel maximum
    AlphaMask,        ///< dst colour kept, dst alpha * src alpha (cuts a target to a picture's shape)
};

/// A four-component vector of material properties.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

/// Names of the shader kinds the renderer understands.
namespace Shaders {
inline constexpr std::string_view SpritesDefault = "Sprites/Default";
inline constexpr std::string_view UIDefault = "UI/Default";
inline constexpr std::string_view UnlitTransparent = "Unlit/Transparent";
inline constexpr std::string_view UnlitTexture = "Unlit/Texture";
inline constexpr std::string_view UnlitColor = "Unlit/Color";
inline constexpr std::string_view SpritesOverlay = "Sprites/Overlay";
inline constexpr std::string_view Brush = "Brush";
inline constexpr std::string_view Pattern = "Pattern";
}  // namespace Shaders

/// A shader kind with its properties. Copying a material makes an
/// independent instance (textures stay shared).
class Material {
public:
    /// A material of the shader kind (default "Sprites/Default").
    explicit Material(std::string shader = std::string(Shaders::SpritesDefault));
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    /// A shared new material.
    static std::shared_ptr<Material> Create(
        std::string shader = std::string(Shaders::SpritesDefault));
    /// The shared material every sprite renderer starts with (do not modify it;
    /// take SpriteRenderer::material() for an instance of your own).
    static const std::shared_ptr<Material>& DefaultSprite();

    /// Name of the shader kind.
    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader);
    /// A name for log lines.
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// Blend mode of the shader kinds that do not choose their own (default Alpha).
    BlendMode blendMode() const { return _blend; }
    void SetBlendMode(BlendMode mode);

    /// Texture property (null when unset).
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    /// Float property (fallback when unset).
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetFloat(const std::string& property, float value);
    /// Integer property (fallback when unset).
    int GetInt(const std::string& property, int fallback = 0) const;
    void SetInt(const std::string& property, int value);
    /// Colour property (fallback, white by default, when unset).
    Color GetColor(const std::string& property, Color fallback = Color::white()) const;
    void SetColor(const std::string& property, Color value);
    /// 4-vector property (fallback when unset).
    Vector4 GetVector(const std::string& property, Vector4 fallback = {}) const;
    void SetVector(const std::string& property, Vector4 value);
    /// Offset of a texture property's coordinates (texture units; default 0, 0).
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    /// Scale of a texture property's coordinates (default 1, 1).
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);
    /// True when any property of that name is set.
    bool HasProperty(const std::string& property) const;

    /// "_MainTex" and "_Color" (the common case).
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

    /// Bumped on every change (renderers cache what they derive from it).
    uint64_t version() const { return _version; }
    /// True for the plain sprite look: default kind, white, no texture
    /// override, no offset or scale, alpha blending (the renderer's fast path).
    bool IsPlainSprite() const;

private:
    void Changed();
    std::string _shader;
    std::string _name;
    BlendMode _blend = BlendMode::Alpha;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, Vector4, std::less<>> _vectors;
    std::map<std::string, Vector2, std::less<>> _offsets;
    std::map<std::string, Vector2, std::less<>> _scales;
    uint64_t _version = 1;
    mutable uint64_t _plainVersion = 0;
    mutable bool _plain = true;
};

}  // namespace engine
