/*
 * Tracks builds in a row without change and ticks since the last build; each ShouldBuild is to be
 * followed by Built or Skipped, which save the signs the next tick compares.
 */
#include "engine/render/IdleFrameCheck.h"

namespace engine {

bool IdleFrameCheck::ShouldBuild(const Signs& now) {
    // Counted before the test, so a stride of 4 skips three ticks and builds on the fourth.
    ++_sinceBuilt;
    if (!idle() || !_haveSeen || now.exposed) return true;
    return now.shape != _seen.shape || now.pixels != _seen.pixels || now.device != _seen.device ||
           now.wake != _seen.wake || _sinceBuilt >= _stride;
}

void IdleFrameCheck::Built(bool changed, const Signs& after) {
    _unchanged = changed ? 0 : _unchanged + 1;
    _sinceBuilt = 0;
    Skipped(after);
}

void IdleFrameCheck::Skipped(const Signs& after) {
    _seen = after;
    _seen.exposed = false;
    _haveSeen = true;
}

}  // namespace engine
