// An interface text label drawn inside its rectangle: font size in canvas
// units, colour with alpha, alignment (which corner, edge or centre of the
// rectangle the text keeps to), and lines wrapped at the rectangle's width
// unless horizontal overflow is allowed. Text taller than the rectangle
// overflows it. The text is rendered at the resolution it has on screen and
// cached by (text, size), so switching a label between values it showed
// before costs a lookup, and colour changes never re-render.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// What a line longer than the rectangle does.
enum class HorizontalWrapMode { Wrap, Overflow };

/// A text label in the interface.
class Text final : public ComponentOf<Text, Graphic>, public IAnimatedGraphic {
public:
    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}
    Text(const Text&) = default;

    /// The text (UTF-8; "\n" breaks lines).
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Em size, canvas units (default 14).
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    /// Where the text sits in the rectangle (default upper left).
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    HorizontalWrapMode horizontalOverflow() const { return _wrap; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { _wrap = m; }
    /// The default font's style (ignored when a font of its own is set).
    FontStyle fontStyle() const { return _style; }
    void SetFontStyle(FontStyle s) { _style = s; }
    /// The face (default: Andika in fontStyle).
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }

    /// Width of the text on one line at its font size, canvas units.
    float preferredWidth() const;
    /// Height of the text wrapped at the rectangle's width, canvas units.
    float preferredHeight() const;

    // IAnimatedGraphic: colour tracks tint; sprite tracks do not apply.
    void SetAnimatedColor(Color c) override { SetColor(c); }
    void SetAnimatedSprite(std::shared_ptr<Sprite>) override {}

    void DrawUi(detail::DrawContext& context) override;
    std::string TypeName() const override { return "Text"; }

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _wrap = HorizontalWrapMode::Wrap;
    FontStyle _style = FontStyle::Normal;
    std::shared_ptr<Font> _font;
};

}  // namespace engine::ui
