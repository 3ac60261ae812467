// Engine internals: decoding a whole sound file held in memory to interleaved
// 16-bit PCM with FFmpeg. Game code never includes this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

/// The result of decoding one sound.
struct DecodedAudio {
    std::vector<int16_t> pcm;  ///< interleaved, frames × channels values
    int channels = 0;
    int frequency = 0;  ///< Hz
};

/// What a sound file holds, read without decoding it.
struct AudioInfo {
    int channels = 0;
    int frequency = 0;   ///< Hz
    int64_t frames = 0;  ///< samples per channel
};

/// Reads the channel count, rate and length of the first audio stream from
/// its container (decoding the whole sound only when the container does not
/// say how long it is). False with `error` filled as DecodeAudio does.
bool ProbeAudio(std::span<const uint8_t> bytes, double maxSeconds, AudioInfo& out,
                std::string& error);

/// Decodes every sample of the first audio stream of `bytes`. Returns false
/// and fills `error` (one line, no file name) when the data is not a sound
/// FFmpeg can decode, holds no samples, or is longer than maxSeconds.
bool DecodeAudio(std::span<const uint8_t> bytes, double maxSeconds, DecodedAudio& out,
                 std::string& error);

}  // namespace engine::detail
