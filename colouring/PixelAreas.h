// A few rectangles of buffer pixels that together hold what changed: a
// change joins any rectangle it overlaps or touches, and past a limit the
// two whose joint box adds the fewest pixels are joined. Paint in several
// places at once (the mirror brush's copies round the page) stays several
// small rectangles instead of one box round all of them.
#pragma once

#include <cstddef>
#include <vector>

#include "colouring/PixelArea.h"

namespace colouring {

class PixelAreas {
public:
    /// At most this many rectangles are kept apart.
    static constexpr size_t MaxParts = 8;

    void Add(const PixelArea& a);
    bool empty() const { return _parts.empty(); }
    void clear() { _parts.clear(); }
    /// Disjoint rectangles (none empty).
    const std::vector<PixelArea>& parts() const { return _parts; }

private:
    std::vector<PixelArea> _parts;
};

}  // namespace colouring
