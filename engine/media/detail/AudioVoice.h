// Engine internals: one sound an AudioSource is playing (its main clip or a
// one-shot), timed on game time, and the list of live sources that the audio
// module mirrors onto mixer channels. Game code never includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

namespace detail {

/// One playing or paused sound of a source.
struct AudioVoice {
    uint64_t id = 0;  ///< unique for the run; a restart or seek makes a new voice
    std::shared_ptr<AudioClip> clip;
    double start = 0;     ///< game time, seconds, at which position 0 played (while running)
    double position = 0;  ///< seconds into the clip when paused
    bool paused = false;
    bool loop = false;
    bool main = false;       ///< the source's main clip (else a one-shot)
    float volumeScale = 1;   ///< one-shot factor on the source's volume
    double startOffset = 0;  ///< seconds into the clip where this voice began

    /// Seconds into the clip at game time `now` (not wrapped for loops).
    double PositionAt(double now) const { return paused ? position : now - start; }
    /// True once a non-looping voice has played to its end at `now`.
    bool EndedAt(double now, double length) const { return !loop && PositionAt(now) >= length; }
};

/// Every AudioSource alive (templates included), in creation order.
std::vector<AudioSource*>& AudioSources();

/// A new voice id.
uint64_t NextVoiceId();

}  // namespace detail
}  // namespace engine
