// A rectangle of buffer pixels, origin bottom-left: [x0, x1) x [y0, y1).
#pragma once

#include <algorithm>

namespace colouring {

/// Pixels a change touched; empty when x0 >= x1 or y0 >= y1.
struct PixelArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    int width() const { return empty() ? 0 : x1 - x0; }
    int height() const { return empty() ? 0 : y1 - y0; }
    /// Grows to hold other too.
    void Add(const PixelArea& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
    /// The part inside a w x h picture.
    PixelArea ClippedTo(int w, int h) const {
        PixelArea r{std::max(0, x0), std::max(0, y0), std::min(w, x1), std::min(h, y1)};
        return r.empty() ? PixelArea{} : r;
    }
    bool operator==(const PixelArea&) const = default;
};

}  // namespace colouring
