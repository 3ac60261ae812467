// Flat-colour backdrops (sky fills, grass, floors, roads) built from a few
// tiles of one small stretched picture. A single quad much wider than the
// window is drawn with garbage by the software renderer, and one big texture
// costs megabytes; tiles of at most TileUnits world units avoid both.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace content {

/// The tiles of one flat rectangle: a shared picture, the scale each tile
/// object takes and the tiles' centres relative to the rectangle's centre.
struct FlatTiles {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vector3 scale{1, 1, 1};
    std::vector<engine::Vector3> offsets;
};

/// Widest and highest tile, world units.
inline constexpr float TileUnits = 12.0f;

/// Tiles covering a rectangle of that size (world units) in that colour.
FlatTiles MakeFlatTiles(engine::Vector2 size, engine::Color colour);

/// A child of parent at local position at, holding the tiles of a flat
/// rectangle drawn on that sorting layer and order; returns the child.
engine::GameObject& AddFlatTiles(engine::GameObject& parent, const std::string& name,
                                 engine::Vector3 at, engine::Vector2 size, engine::Color colour,
                                 const std::string& layer, int order);

}  // namespace content
