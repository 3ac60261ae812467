// Building blocks of the screens' set-up: the main camera, a canvas over
// it, rectangles, pictures, labels and buttons in the game's friendly look
// (bright colours, rounded shapes, Andika letters, emoji pictures).
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
namespace ui {
class Button;
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace content::kit {

/// Design resolution of every canvas, pixels.
inline constexpr engine::Vector2 ReferenceResolution{1280, 720};
/// Half the view height of every scene's camera, world units.
inline constexpr float CameraSize = 7.2f;
/// Background of the screens: a bright sky blue.
inline constexpr engine::Color Sky = engine::Color::FromBytes(142, 214, 255);

/// A rainbow colour for item i of n (bright, for letter tiles).
engine::Color Rainbow(int i, int n);

/// A canvas drawn over the camera's view, scaled from the design resolution.
engine::ui::Canvas& CreateCanvas(const std::string& name, engine::Camera& camera,
                                 int sortingOrder = 0);
/// An element under parent, anchored at anchor (fractions of the parent),
/// pivot at its centre, at the offset and of the size (canvas units).
engine::ui::RectTransform& CreateRect(engine::Transform& parent, const std::string& name,
                                      engine::Vector2 anchor, engine::Vector2 offset,
                                      engine::Vector2 size);
/// An element filling its parent.
engine::ui::RectTransform& CreateStretched(engine::Transform& parent, const std::string& name);
/// A plain coloured background filling the parent (takes no touches).
engine::GameObject& CreateBackground(engine::Transform& parent, engine::Color colour);
/// An emoji picture filling the rectangle (takes no touches).
engine::GameObject& CreateEmoji(engine::Transform& parent, const std::string& name,
                                const std::string& emoji, engine::Vector2 anchor,
                                engine::Vector2 offset, engine::Vector2 size);
/// An Andika label filling the rectangle, centred.
engine::GameObject& CreateLabel(engine::Transform& parent, const std::string& name,
                                const std::string& text, int fontSize, engine::Color colour,
                                engine::Vector2 anchor, engine::Vector2 offset,
                                engine::Vector2 size);
/// A rounded button of the colour with an emoji picture or a text label on it.
engine::ui::Button& CreateButton(engine::Transform& parent, const std::string& name,
                                 engine::Color colour, engine::Vector2 anchor,
                                 engine::Vector2 offset, engine::Vector2 size,
                                 const std::string& emoji, const std::string& label = {},
                                 int fontSize = 48);

}  // namespace content::kit
