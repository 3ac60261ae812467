// Pixel-array helpers for pictures made in memory: trimming to the drawn
// pixels and resampling with premultiplied alpha (no dark fringes).
// Engine internals. Arrays are bottom row first, as in Texture2D.
#pragma once

#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::detail {

/// Bounds of the pixels with alpha above threshold: x, y, width, height.
/// Width 0 when none is.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelBox OpaqueBounds(const std::vector<Color32>& pixels, int width, int height, int threshold);

/// The sub-rectangle box of the pixels (clamped to the picture).
std::vector<Color32> Crop(const std::vector<Color32>& pixels, int width, int height, PixelBox box);

/// Resamples to newWidth x newHeight: area averaging when shrinking,
/// bilinear when growing, both in premultiplied alpha.
std::vector<Color32> Resample(const std::vector<Color32>& pixels, int width, int height,
                              int newWidth, int newHeight);

}  // namespace engine::detail
