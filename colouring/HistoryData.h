// One undo snapshot: a picture and the pixels of the rectangle of its paint
// buffer that one stroke changed, as they were, compressed (runs of equal
// pixels), so that a stroke costs what it touched, not the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colouring/PixelArea.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace colouring {

class Paintable;

/// The pixels of one area of a paint buffer, owned by the history entry that holds them.
class HistoryData {
public:
    /// Keeps the pixels of area (clipped to the picture) from pixels, a
    /// width-wide picture, bottom row first.
    HistoryData(Paintable* paintable, const std::vector<engine::Color32>& pixels, int width,
                PixelArea area);

    /// The picture the copy belongs to (absent once it is destroyed).
    engine::Ref<colouring::Paintable> paintable;
    /// The area kept (empty: a stroke that changed nothing).
    PixelArea area;

    /// Writes the kept pixels back into the picture's buffer (marking them
    /// changed); false once released or when the picture changed size.
    bool RestoreInto(Paintable& target) const;
    /// Frees the copy.
    void Release();
    /// True once released.
    bool released() const { return _released; }
    /// Bytes the compressed copy holds (0 once released).
    size_t bytes() const;
    /// Order of creation (older copies have smaller numbers).
    uint64_t sequence() const { return _sequence; }

private:
    // Runs of equal pixels: (count, pixel) pairs, row after row of the area.
    std::vector<uint32_t> _runs;
    int _bufferWidth = 0;
    bool _released = false;
    uint64_t _sequence = 0;
};

}  // namespace colouring
