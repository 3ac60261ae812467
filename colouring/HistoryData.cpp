/*
 * Compresses a rectangle of pixels into (count, colour) pairs and writes it back on request. The
 * constructor and RestoreInto must walk the area in the same order, left to right and row by row,
 * because the pairs carry no positions. Each object takes the next number from a shared counter,
 * which gives entries in different stacks a common order of age.
 */
#include "colouring/HistoryData.h"

#include <algorithm>

#include "colouring/Paintable.h"

namespace colouring {

namespace {
uint64_t g_sequence = 0;

// Lossless, with red in the lowest byte: (1, 2, 3, 4) becomes 0x04030201. Comparing pixels for a
// run is then one integer comparison.
uint32_t Pack(engine::Color32 c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
           static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24;
}
engine::Color32 Unpack(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
}  // namespace

HistoryData::HistoryData(Paintable* p, const std::vector<engine::Color32>& pixels, int width,
                         PixelArea kept)
    : paintable(p), _bufferWidth(width), _sequence(++g_sequence) {
    const int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
    area = kept.ClippedTo(width, height);
    if (area.empty()) return;
    const size_t w = static_cast<size_t>(width);
    uint32_t run = 0, count = 0;
    for (int y = area.y0; y < area.y1; ++y) {
        const engine::Color32* row = pixels.data() + static_cast<size_t>(y) * w;
        for (int x = area.x0; x < area.x1; ++x) {
            const uint32_t v = Pack(row[x]);
            // Runs go on across row ends: a 3 by 2 area of one colour is the single pair (6,
            // colour), 8 bytes. A count of 0 means that no run has begun.
            if (count && v == run) {
                ++count;
                continue;
            }
            if (count) _runs.insert(_runs.end(), {count, run});
            run = v;
            count = 1;
        }
    }
    if (count) _runs.insert(_runs.end(), {count, run});
    _runs.shrink_to_fit();
}

bool HistoryData::RestoreInto(Paintable& target) const {
    const std::shared_ptr<engine::Texture2D>& buffer = target.Buffer();
    if (_released || !buffer || buffer->width() != _bufferWidth) return false;
    if (area.empty()) return true;
    // The whole area must lie inside the buffer, since the fill below does no bounds checks of its
    // own.
    if (area.ClippedTo(buffer->width(), buffer->height()) != area) return false;
    std::vector<engine::Color32>& px =
        buffer->ChangingArea(area.x0, area.y0, area.width(), area.height());
    const size_t w = static_cast<size_t>(_bufferWidth);
    int x = area.x0, y = area.y0;
    for (size_t i = 0; i + 1 < _runs.size(); i += 2) {
        const engine::Color32 c = Unpack(_runs[i + 1]);
        // A run is split at the area's right edge. With x from 4 up to 7, a run of 5 starting at x
        // = 5 fills 2 pixels, then 3 on the next row from x = 4.
        for (uint32_t n = _runs[i]; n > 0;) {
            // The rest of the run within this row of the area.
            const uint32_t here = std::min<uint32_t>(n, static_cast<uint32_t>(area.x1 - x));
            std::fill_n(px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * w +
                                                                 static_cast<size_t>(x)),
                        here, c);
            n -= here;
            x += static_cast<int>(here);
            if (x == area.x1) {
                x = area.x0;
                ++y;
            }
        }
    }
    target.MarkChanged(area);
    return true;
}

void HistoryData::Release() {
    _released = true;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint32_t>().swap(_runs);
}

size_t HistoryData::bytes() const {
    return _released ? 0 : _runs.size() * sizeof(uint32_t);
}

}  // namespace colouring
