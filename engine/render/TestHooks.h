// Hooks into the renderer's internals for tests and benchmarks: the cache of
// rendered strings that labels and world text share, and the render worker's
// timing. Game code has no use for them. They forward to engine internals, so tests never include a
// detail/ header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Font.h"

namespace engine {
class Texture2D;
}

namespace engine::hooks {

/// Counters of the rendered-string cache.
struct TextCacheStats {
    uint64_t hits = 0, misses = 0;
    size_t entries = 0;
    size_t pixels = 0;
};

/// The cached white texture of a string (null when the font cannot draw it).
std::shared_ptr<Texture2D> CachedText(const Font& font, const std::string& text, int pixelSize,
                                      int wrapWidth, TextAlignment align);
/// The pixel size the cache renders text at for `pixels` on screen.
int QuantizeTextSize(float pixels);
/// The cache's counters now.
TextCacheStats TextCacheStatistics();
/// Empties the cache.
void ClearTextCache();

/// Makes the render worker start every frame this many seconds late, so
/// that a test can act while a frame is surely in flight (0: no delay).
void SetRenderWorkerStartDelay(double seconds);
/// True while the render worker draws a frame.
bool RenderWorkerBusy();

}  // namespace engine::hooks
