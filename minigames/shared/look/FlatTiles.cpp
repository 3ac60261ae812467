/*
 * Covers a rectangle with a grid of equal tiles that share one sprite, so a large backdrop needs
 * just one small picture. MakeFlatTiles works out the grid, the picture and the tile centres
 * without touching the scene; AddFlatTiles turns that result into objects under one group, which a
 * caller can move as a whole.
 */
#include "minigames/shared/look/FlatTiles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

FlatTiles MakeFlatTiles(engine::Vector2 size, engine::Color colour) {
    // The picture is drawn at a tenth of the final size (10 pixels per world
    // unit) and stretched; one extra pixel makes neighbours overlap.
    constexpr float Stretch = 10;
    // Rounding up keeps a tile within TileUnits: a width of 30 gives 3 tiles of 10. The minimum of
    // 1 keeps the divisions below valid for a zero size.
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / TileUnits)));
    const int ny = std::max(1, static_cast<int>(std::ceil(size.y / TileUnits)));
    const float w = size.x / static_cast<float>(nx);
    const float h = size.y / static_cast<float>(ny);
    // A 10-unit tile is drawn 101 pixels wide, so once stretched it measures 10.1 units and covers
    // the joint.
    const int px = static_cast<int>(std::lround(w * 100 / Stretch)) + 1;
    const int py = static_cast<int>(std::lround(h * 100 / Stretch)) + 1;
    FlatTiles tiles;
    tiles.sprite = engine::Sprite::RoundedRect(px, py, 1, colour);
    tiles.scale = {Stretch, Stretch, 1};
    // For a width of 30 the centres fall at -10, 0 and 10.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            tiles.offsets.push_back({(static_cast<float>(i) + 0.5f) * w - size.x / 2,
                                     (static_cast<float>(j) + 0.5f) * h - size.y / 2, 0});
    return tiles;
}

engine::GameObject& AddFlatTiles(engine::GameObject& parent, const std::string& name,
                                 engine::Vector3 at, engine::Vector2 size, engine::Color colour,
                                 const std::string& layer, int order) {
    engine::GameObject& group = engine::GameObject::Create(name, &parent.transform());
    group.transform().SetLocalPosition(at);
    const FlatTiles tiles = MakeFlatTiles(size, colour);
    for (const engine::Vector3& offset : tiles.offsets) {
        engine::GameObject& tile = engine::GameObject::Create("Tile", &group.transform());
        tile.transform().SetLocalPosition(offset);
        tile.transform().SetLocalScale(tiles.scale);
        auto& r = tile.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(tiles.sprite);
        r.SetSortingLayerName(layer);
        r.SetSortingOrder(order);
    }
    return group;
}

}  // namespace content
