// Paints into a Paintable's buffer on the CPU, in straight alpha: stamps of
// a StampMask in a colour (covering what is under them), erasing stamps,
// pattern stamps and whole-picture fills and clears. Paint keeps to the
// picture's shape. Every change marks its rectangle, in the buffer (the
// device receives just that) and in the Paintable (undo keeps just that).
#pragma once

#include <cstdint>
#include <functional>

#include "colouring/PixelArea.h"
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace colouring {

class Paintable;
class StampMask;

/// Brush operations on one picture's buffer (main thread only).
class BufferPainter {
public:
    explicit BufferPainter(Paintable& target);

    /// The mask's coverage of colour over the buffer, centred on pixel (cx, cy).
    void Stamp(const StampMask& mask, int cx, int cy, engine::Color32 colour);
    /// Takes the mask's coverage away from the buffer's alpha (colour kept).
    void Erase(const StampMask& mask, int cx, int cy);
    /// As Stamp, the coverage also times alphaAt(x, y) (0-255) of each pixel:
    /// a pattern that stays put under moving stamps.
    void StampPattern(const StampMask& mask, int cx, int cy, engine::Color32 colour,
                      const std::function<int(int, int)>& alphaAt);
    /// Every pixel of the picture's shape in the colour.
    void Fill(engine::Color32 colour);
    /// Every pixel fully transparent.
    void Clear();
    /// The region around pixel (x, y) closed in by the picture's line art,
    /// in the colour (RegionFill).
    void FillRegion(int x, int y, engine::Color32 colour);

    /// The straight-alpha result of laying colour (coverage `cover`, 0-255,
    /// the colour's own alpha included) over dst, kept within `shape`.
    static engine::Color32 Over(engine::Color32 dst, engine::Color32 colour, int cover, int shape);

private:
    // The stamp's rectangle in the buffer, clipped; marks it changed.
    PixelArea Touch(const StampMask& mask, int cx, int cy);
    template <class PerPixel>
    void ForCovered(const StampMask& mask, int cx, int cy, PerPixel&& per);

    Paintable& _target;
    engine::Texture2D& _buffer;
    int _w, _h;
};

}  // namespace colouring
