/*
 * Passes each call straight to the function of the same name in engine::detail and keeps no state
 * here, so a test acts on the renderer's own string cache and worker.
 */
#include "engine/render/TestHooks.h"

#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/RenderText.h"

namespace engine::hooks {

std::shared_ptr<Texture2D> CachedText(const Font& font, const std::string& text, int pixelSize,
                                      int wrapWidth, TextAlignment align) {
    return detail::CachedText(font, text, pixelSize, wrapWidth, align);
}

int QuantizeTextSize(float pixels) {
    return detail::QuantizeTextSize(pixels);
}

TextCacheStats TextCacheStatistics() {
    // The counters are copied field by field because the public struct is a type separate from the
    // internal one.
    const detail::TextCacheStats s = detail::TextCacheStatistics();
    return {s.hits, s.misses, s.entries, s.pixels};
}

void ClearTextCache() {
    detail::ClearTextCache();
}

void SetRenderWorkerStartDelay(double seconds) {
    detail::SetRenderWorkerStartDelay(seconds);
}

bool RenderWorkerBusy() {
    return detail::RenderWorkerBusy();
}

}  // namespace engine::hooks
