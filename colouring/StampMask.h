// The coverage of a brush picture as one stamp leaves it in a paint buffer:
// the picture's alpha resampled through the stamp's size and rotation in
// buffer pixels, around the stamp's centre pixel. Strokes reuse one mask
// for all their stamps (they share size and rotation), so stamping is a
// table lookup and a blend per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace colouring {

/// A stamp's coverage, 0-255 per pixel, bottom row first.
class StampMask {
public:
    /// Linear part of the map from the sprite's local units (relative to its
    /// pivot) to buffer pixels: pixel offset = (a x + b y, c x + d y).
    struct Map {
        float a = 1, b = 0, c = 0, d = 1;
        bool operator==(const Map&) const = default;
    };

    /// Resamples the sprite's alpha (bilinear) through the map, for a stamp
    /// centred at (dx, dy) pixels from the bottom-left corner of its centre
    /// pixel (0-1 each). A sprite whose pixels are not in memory gives an
    /// empty mask.
    void Build(const engine::Sprite& sprite, Map map, float dx = 0.5f, float dy = 0.5f);
    /// True when it was built from this sprite, map and centre.
    bool Matches(const engine::Sprite& sprite, Map map, float dx = 0.5f, float dy = 0.5f) const {
        return _sprite == &sprite && _version == SpriteVersion(sprite) && _map == map &&
               _dx == dx && _dy == dy;
    }

    int width() const { return _w; }
    int height() const { return _h; }
    /// Offset of the mask's bottom-left pixel from the stamp's centre pixel.
    int left() const { return _left; }
    int bottom() const { return _bottom; }
    const std::vector<uint8_t>& coverage() const { return _cover; }
    /// Per row, the first and one past the last column with coverage.
    const std::vector<std::pair<int, int>>& rows() const { return _rows; }

private:
    static uint64_t SpriteVersion(const engine::Sprite& sprite);
    const engine::Sprite* _sprite = nullptr;
    uint64_t _version = 0;
    Map _map;
    float _dx = 0.5f, _dy = 0.5f;
    int _w = 0, _h = 0, _left = 0, _bottom = 0;
    std::vector<uint8_t> _cover;
    std::vector<std::pair<int, int>> _rows;
};

}  // namespace colouring
