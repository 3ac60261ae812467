// A text label in the world, drawn with the sprites in their sorting order.
// fontSize is in pixels at 100 pixels per world unit, so a label of size 100
// is one world unit per em at scale 1 (characterSize multiplies it). The
// text is rendered at the resolution it has on screen and cached, so
// changing the text to one it showed before costs only a lookup, and a
// colour change never re-renders.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/Font.h"
#include "engine/render/RendererComponent.h"

namespace engine {

/// A world-space text label.
class TextMesh final : public ComponentOf<TextMesh, RendererComponent>, public IAnimatedGraphic {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : _text(std::move(text)) {}
    TextMesh(const TextMesh&) = default;

    /// The text (UTF-8; "\n" breaks lines).
    const std::string& text() const { return _text; }
    void SetText(std::string text);
    /// Em size, pixels at 100 pixels per unit (default 100).
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    /// Multiplies the size (default 1).
    float characterSize() const { return _characterSize; }
    void SetCharacterSize(float s);
    /// Tint, alpha included (default white).
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Point of the text's box placed at the object's position (default middle centre).
    TextAnchor anchor() const { return _anchor; }
    void SetAnchor(TextAnchor a);
    /// Alignment of the lines (default centre).
    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a);
    /// The face (default: Andika).
    const std::shared_ptr<Font>& font() const;
    void SetFont(std::shared_ptr<Font> font);

    /// Size of the text's box at scale 1, world units.
    Vector2 textSize() const;
    /// World-space box of the drawn text.
    Bounds bounds() const override;

    // IAnimatedGraphic: colour tracks tint; sprite tracks do not apply.
    void SetAnimatedColor(Color c) override { SetColor(c); }
    void SetAnimatedSprite(std::shared_ptr<Sprite>) override {}

    void DrawWorld(detail::DrawContext& context) override;
    std::string TypeName() const override { return "TextMesh"; }

private:
    float Em() const { return static_cast<float>(_fontSize) * _characterSize / 100.0f; }
    std::string _text;
    int _fontSize = 100;
    float _characterSize = 1;
    Color _color = Color::white();
    TextAnchor _anchor = TextAnchor::MiddleCenter;
    TextAlignment _alignment = TextAlignment::Center;
    mutable std::shared_ptr<Font> _font;
    mutable Vector2 _measured{};
    mutable bool _measureValid = false;
};

}  // namespace engine
