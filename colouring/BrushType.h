// The brush kinds of the colouring engine; RenderingController.h says what
// each one draws.
#pragma once

namespace colouring {

/// What a stamp of the brush does to a paint buffer.
enum class BrushType {
    Stroke = 0,   ///< the brush shape in the brush colour
    Marker = 1,   ///< as Stroke, half as wide
    Spray = 2,    ///< ten small dots scattered around the point
    Pattern = 3,  ///< the pattern image, tiled and tinted
    Fill = 4,     ///< the whole buffer in the brush colour
    Mirror = 5,   ///< copies turned about the picture's centre
    Eraser = 6,   ///< takes paint away
    Clear = 7,    ///< the whole buffer back to transparent
    Bucket = 8,   ///< the region under the point, up to the picture's line art
};

}  // namespace colouring
