// Building blocks of the services' panels in the game's friendly look:
// rectangles placed from their parent's centre, rounded cards, Andika
// labels, rounded buttons with a label and emoji pictures. Canvas units of
// the services' reference resolution (ServicesObject.h).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace content::panels {

/// Colours of the panels.
inline constexpr engine::Color Cream = engine::Color::FromBytes(255, 249, 232);
inline constexpr engine::Color Plum = engine::Color::FromBytes(94, 53, 134);
inline constexpr engine::Color Leaf = engine::Color::FromBytes(106, 190, 88);
inline constexpr engine::Color Coral = engine::Color::FromBytes(242, 112, 96);
inline constexpr engine::Color Sky = engine::Color::FromBytes(86, 164, 238);

/// The element's rectangle (added when missing).
engine::ui::RectTransform& Rect(engine::GameObject& go);
/// A child at (x, y) from its parent's centre, of size (w, h).
engine::GameObject& Element(const std::string& name, engine::Transform& parent,
                            engine::Vector2 position, engine::Vector2 size);
/// A child that fills its parent.
engine::GameObject& Filling(const std::string& name, engine::Transform& parent);
/// A rounded image of the colour on the element.
engine::ui::Image& RoundedImage(engine::GameObject& go, engine::Color colour);
/// A label on the element (takes no touches).
engine::ui::Text& Label(engine::GameObject& go, const std::string& text, int size,
                        engine::Color colour,
                        engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
/// A rounded button with its bold label as its first child.
engine::ui::Button& MakeButton(const std::string& name, engine::Transform& parent,
                               engine::Vector2 position, engine::Vector2 size, engine::Color colour,
                               const std::string& text, int fontSize = 44);
/// An emoji picture on a new child (takes no touches).
engine::GameObject& Emoji(const std::string& name, engine::Transform& parent,
                          const std::string& emoji, engine::Vector2 position, float size);

}  // namespace content::panels
