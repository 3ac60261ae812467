// Small builders the mini-game templates share: a sprite picture on an
// object, a positioned child, a world-space canvas with one label, and the
// game's clips decoded ahead.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
namespace ui {
class Text;
}
}  // namespace engine

namespace content {

/// Adds a SpriteRenderer to go drawing sprite in the sorting layer at order,
/// tinted by colour.
engine::SpriteRenderer& Picture(engine::GameObject& go, std::shared_ptr<engine::Sprite> sprite,
                                const std::string& layer, int order,
                                engine::Color colour = engine::Color::white());
/// The same in the "Default" layer, untinted.
engine::SpriteRenderer& Picture(engine::GameObject& go, std::shared_ptr<engine::Sprite> sprite,
                                int order);

/// A new child of parent named name at the local position.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name,
                          engine::Vector3 local = {});

/// A world-space canvas (0.01 world units a pixel) under parent at local
/// position at, size world units across, drawn at sorting order, holding one centred bold label "A"
/// of the font size and colour (no raycasts, overflowing sideways).
engine::ui::Text& WorldLabel(engine::GameObject& parent, engine::Vector3 at, engine::Vector2 size,
                             int fontSize, int order, engine::Color colour);

/// Puts on root a ClipsAhead holding the audio library's clips of those
/// names, so the game's first plays find them decoded.
void DecodeClipsAhead(engine::GameObject& root, std::initializer_list<const char*> names);

}  // namespace content
