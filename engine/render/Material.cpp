/*
 * Keeps a material's properties in one map per value type and turns them into the one or two
 * passes a draw needs. Each setter here stores its value and then calls Changed, which raises the
 * version that IsPlainSprite checks its cached answer against. ResolvePasses asks IsPlainSprite
 * first and looks at the shader name and single properties only when the answer is no.
 */
#include "engine/render/Material.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RenderMaterial.h"

namespace engine {

namespace {
// T comes from the fallback, and the result is returned by value. The fallback stands in for a
// missing key only: a key stored with a null texture returns that null.
template <class Map, class T>
T Lookup(const Map& map, const std::string& key, T fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// A kind that relies on the last branch of ResolvePasses must be listed here, or it is reported as
// unknown although it draws.
bool IsKnownShader(std::string_view s) {
    return s == Shaders::SpritesDefault || s == Shaders::UIDefault ||
           s == Shaders::UnlitTransparent || s == Shaders::UnlitTexture ||
           s == Shaders::UnlitColor || s == Shaders::SpritesOverlay || s == Shaders::Brush ||
           s == Shaders::Pattern;
}

void WarnUnknownShader(const std::string& shader) {
    static std::set<std::string> warned;
    // insert reports true only for a name not yet in the set, so a material drawn every frame logs
    // one line per process.
    if (warned.insert(shader).second)
        Debug::LogWarning("Shader kind '" + shader + "' is unknown; drawn as Sprites/Default");
}

// Operation 0 and any number outside 1 to 4 give back add, which the caller fills with the
// material's own blend mode: 0 on a Multiply material stays Multiply.
BlendMode FromBlendOp(int op, BlendMode add) {
    switch (op) {
        case 1:
            return BlendMode::Subtract;
        case 2:
            return BlendMode::ReverseSubtract;
        case 3:
            return BlendMode::Min;
        case 4:
            return BlendMode::Max;
        default:
            return add;
    }
}
}  // namespace

// The name is copied from the member, since the parameter has been moved from by then. This relies
// on _shader being declared before _name.
Material::Material(std::string shader) : _shader(std::move(shader)), _name(_shader) {}

std::shared_ptr<Material> Material::Create(std::string shader) {
    return std::make_shared<Material>(std::move(shader));
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    // Built on the first call and shared by all callers afterwards, so a change to it shows
    // wherever it is used.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Create(std::string(Shaders::SpritesDefault));
        mat->SetName("Sprites-Default");
        return mat;
    }();
    return m;
}

// A setter that skipped this would leave IsPlainSprite answering for the old values.
void Material::Changed() {
    ++_version;
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    Changed();
}
void Material::SetBlendMode(BlendMode mode) {
    _blend = mode;
    Changed();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    return Lookup(_textures, p, std::shared_ptr<Texture>());
}
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t) {
    // Storing null keeps the key, so HasProperty stays true while GetTexture returns null.
    _textures[p] = std::move(t);
    Changed();
}
float Material::GetFloat(const std::string& p, float fallback) const {
    return Lookup(_floats, p, fallback);
}
void Material::SetFloat(const std::string& p, float v) {
    _floats[p] = v;
    Changed();
}
int Material::GetInt(const std::string& p, int fallback) const {
    return Lookup(_ints, p, fallback);
}
void Material::SetInt(const std::string& p, int v) {
    _ints[p] = v;
    Changed();
}
Color Material::GetColor(const std::string& p, Color fallback) const {
    return Lookup(_colors, p, fallback);
}
void Material::SetColor(const std::string& p, Color v) {
    _colors[p] = v;
    Changed();
}
Vector4 Material::GetVector(const std::string& p, Vector4 fallback) const {
    return Lookup(_vectors, p, fallback);
}
void Material::SetVector(const std::string& p, Vector4 v) {
    _vectors[p] = v;
    Changed();
}
Vector2 Material::GetTextureOffset(const std::string& p) const {
    return Lookup(_offsets, p, Vector2{0, 0});
}
void Material::SetTextureOffset(const std::string& p, Vector2 o) {
    _offsets[p] = o;
    Changed();
}
Vector2 Material::GetTextureScale(const std::string& p) const {
    return Lookup(_scales, p, Vector2{1, 1});
}
void Material::SetTextureScale(const std::string& p, Vector2 s) {
    _scales[p] = s;
    Changed();
}
bool Material::HasProperty(const std::string& p) const {
    return _textures.count(p) || _floats.count(p) || _ints.count(p) || _colors.count(p) ||
           _vectors.count(p) || _offsets.count(p) || _scales.count(p);
}

bool Material::IsPlainSprite() const {
    // The version starts at 1 and _plainVersion at 0, so the first call always computes. A copied
    // material takes both numbers and the answer along, which keeps them in step.
    if (_plainVersion != _version) {
        _plainVersion = _version;
        bool kind = _shader == Shaders::SpritesDefault || _shader == Shaders::UIDefault ||
                    _shader == Shaders::UnlitTransparent || _shader == Shaders::UnlitTexture;
        // Values are compared, not presence: "_Color" explicitly set to white still counts as
        // plain.
        _plain = kind && _blend == BlendMode::Alpha && !GetTexture("_MainTex") &&
                 GetColor("_Color") == Color::white() && mainTextureOffset() == Vector2{0, 0} &&
                 mainTextureScale() == Vector2{1, 1};
    }
    return _plain;
}

namespace detail {

int ResolvePasses(const Material* m, const Texture* base, MaterialPass out[2]) {
    if (!m || m->IsPlainSprite()) {
        out[0] = MaterialPass{};
        out[0].texture = base;
        out[0].repeat = base && base->wrapMode() == TextureWrapMode::Repeat;
        return 1;
    }
    const std::string& s = m->shader();
    auto mainPass = [&](MaterialPass& p) {
        std::shared_ptr<Texture> main = m->GetTexture("_MainTex");
        // The pass holds a raw pointer. The material's map, or the caller in the case of base,
        // must keep the texture alive until the pass has been used.
        p.texture = main ? main.get() : base;
        p.tint = m->GetColor("_Color");
        p.blend = m->blendMode();
        p.uvOffset = m->mainTextureOffset();
        p.uvScale = m->mainTextureScale();
        p.repeat = p.texture && p.texture->wrapMode() == TextureWrapMode::Repeat;
    };
    if (s == Shaders::UnlitColor) {
        out[0] = MaterialPass{};
        out[0].texture = nullptr;
        out[0].tint = m->GetColor("_Color");
        out[0].blend = m->blendMode();
        return 1;
    }
    if (s == Shaders::SpritesOverlay) {
        // Returns 0 to 2 passes, packed from out[0]. The base comes first so that the overlay
        // lands on top. With "_HideBase" 1 the overlay moves to out[0], and without an overlay
        // texture the count is then 0.
        int n = 0;
        if (m->GetInt("_HideBase", 0) != 1) mainPass(out[n++]);
        if (std::shared_ptr<Texture> overlay = m->GetTexture("_OverlayTex")) {
            MaterialPass& p = out[n++];
            p = MaterialPass{};
            p.texture = overlay.get();
            p.tint = Color(1, 1, 1, m->GetFloat("_OverlayOpacity", 1));
            p.blend = BlendMode::Alpha;
        }
        return n;
    }
    if (s == Shaders::Brush || s == Shaders::Pattern) {
        MaterialPass& p = out[0];
        p = MaterialPass{};
        std::shared_ptr<Texture> brush = m->GetTexture("_BrushTex");
        p.texture = brush ? brush.get() : base;
        // Falls back from "_BrushColor" to "_Color", and from there to white.
        p.tint = m->GetColor("_BrushColor", m->GetColor("_Color"));
        p.blend = FromBlendOp(m->GetInt("_BlendOp", 0), m->blendMode());
        if (s == Shaders::Pattern) {
            float k = m->GetFloat("_PatternScale", 1);
            p.uvScale = {k, k};
            // A scale of 3 stretches coordinates 0-1 to 0-3, which tiles only when repeating, so
            // the texture's own wrap mode is overruled.
            p.repeat = true;
        }
        return 1;
    }
    // Sprite kinds that failed the plain test also end here, without a warning.
    if (!IsKnownShader(s)) WarnUnknownShader(s);
    mainPass(out[0]);
    return 1;
}

}  // namespace detail
}  // namespace engine
