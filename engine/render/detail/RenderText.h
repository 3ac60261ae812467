// The cache of rendered strings: a label asks for (font, text, pixel size,
// wrap width, alignment) and gets a white texture, drawn once and reused, so
// labels changing between a few values (a one-letter label cycling through
// the alphabet) cost a lookup per change. Bounded by entries and pixels;
// least recently used strings go first. Engine internals.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Font.h"

namespace engine {
class Texture2D;
}

namespace engine::detail {

/// The white text texture (null when the font cannot draw).
std::shared_ptr<Texture2D> CachedText(const Font& font, const std::string& text, int pixelSize,
                                      int wrapWidth, TextAlignment align);
/// A pixel size for text that would be rendered at `pixels` on screen:
/// exact up to 32, then in steps of about 6 %, so scale animations reuse
/// a few sizes instead of rendering every frame. Clamped to 1..512.
int QuantizeTextSize(float pixels);

/// Cache counters.
struct TextCacheStats {
    uint64_t hits = 0, misses = 0;
    size_t entries = 0;
    size_t pixels = 0;
};
TextCacheStats TextCacheStatistics();
/// Empties the cache (tests and benchmarks).
void ClearTextCache();

}  // namespace engine::detail
