// The region fill ("bucket") of a children's paint program: the area around
// a pixel that the picture's line art (and its edge) closes in, filled with
// one colour. Paint also reaches two pixels under the surrounding lines, so
// that no gap shows between the paint and the line art drawn over it.
#pragma once

#include <cstdint>
#include <vector>

#include "colouring/PixelArea.h"
#include "engine/render/Texture2D.h"

namespace colouring {

/// Flood fill of a paint buffer bounded by line art.
class RegionFill {
public:
    /// Fills the region around pixel (x, y) of pixels (width x height,
    /// bottom row first) with colour. A pixel belongs to regions where
    /// shape is at least half and lines (empty: none) less than half. The
    /// alpha of a filled pixel is at most its shape's. Returns the area
    /// changed (empty when (x, y) is on a line, off the picture, or already
    /// holds the colour).
    static PixelArea Fill(std::vector<engine::Color32>& pixels, int width, int height,
                          const std::vector<uint8_t>& shape, const std::vector<uint8_t>& lines,
                          int x, int y, engine::Color32 colour);
};

}  // namespace colouring
