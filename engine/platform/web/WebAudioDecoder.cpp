// The web build's sound decoding: Ogg Vorbis through the decoder built into
// SDL_mixer (the same code SDL_mixer plays music with), in place of FFmpeg,
// which the web build leaves out. Same contract as the desktop's decoder.
#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include <limits>

#include "engine/media/detail/AudioDecoder.h"

// These switches only work when set before the include. Header-only mode brings in declarations
// without the decoder's code, which is linked from SDL_mixer, and the SDL switch declares the
// function that opens an SDL_RWops.
#define STB_VORBIS_SDL 1
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_HEADER_ONLY 1
#include <stb_vorbis.h>

namespace engine::detail {
namespace {

// An open stream over the bytes, closed with the object.
class VorbisStream {
public:
    // Each failure leaves the decoder pointer null and sets the error, so callers test get()
    // before anything else. The bytes are read in place, not copied, and must outlive the stream.
    VorbisStream(std::span<const uint8_t> bytes, std::string& error) {
        if (bytes.empty()) {
            error = "the data is empty";
            return;
        }
        // SDL takes the size as an int, so a larger one would not survive the cast below.
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            error = "not a sound file (too large)";
            return;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
            error = "out of memory";
            return;
        }
        int code = 0;
        _vorbis = stb_vorbis_open_rwops(rw, /*close_on_free=*/1, &code, nullptr);
        if (!_vorbis) {
            SDL_RWclose(rw);
            error = "not a sound file (Ogg Vorbis error " + std::to_string(code) + ")";
            return;
        }
        _info = stb_vorbis_get_info(_vorbis);
        // Callers divide sample counts by the channel count, so a stream reporting zero channels
        // must not get through.
        if (_info.channels < 1 || _info.sample_rate < 1) {
            error = "no audio stream";
            stb_vorbis_close(_vorbis);
            // Null tells the caller that opening failed and keeps the destructor from closing the
            // decoder a second time.
            _vorbis = nullptr;
        }
    }
    ~VorbisStream() {
        if (_vorbis) stb_vorbis_close(_vorbis);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    stb_vorbis* get() const { return _vorbis; }
    int channels() const { return _info.channels; }
    int frequency() const { return static_cast<int>(_info.sample_rate); }

private:
    stb_vorbis* _vorbis = nullptr;
    stb_vorbis_info _info{};
};

// A limit of zero or less means no limit, and a clip of exactly the limit passes: at 48000 Hz and
// 10 seconds, 480000 frames are accepted and 480001 are not.
bool TooLong(int64_t frames, int frequency, double maxSeconds) {
    return maxSeconds > 0 && static_cast<double>(frames) > maxSeconds * frequency;
}

}  // namespace

// Takes the length from the stream where it can, which avoids decoding the samples.
bool ProbeAudio(std::span<const uint8_t> bytes, double maxSeconds, AudioInfo& out,
                std::string& error) {
    VorbisStream stream(bytes, error);
    if (!stream.get()) return false;
    const int64_t frames = stb_vorbis_stream_length_in_samples(stream.get());
    if (frames <= 0) {
        // The last page does not say: the length comes from decoding it all.
        DecodedAudio decoded;
        if (!DecodeAudio(bytes, maxSeconds, decoded, error)) return false;
        // The samples are interleaved, so 88200 stereo values make 44100 frames.
        out = {decoded.channels, decoded.frequency,
               static_cast<int64_t>(decoded.pcm.size() / decoded.channels)};
        return true;
    }
    if (TooLong(frames, stream.frequency(), maxSeconds)) {
        error = "longer than the longest clip allowed";
        return false;
    }
    out = {stream.channels(), stream.frequency(), frames};
    return true;
}

// Decodes in chunks into a local buffer and fills the output only at the end, so a failure leaves
// it untouched.
bool DecodeAudio(std::span<const uint8_t> bytes, double maxSeconds, DecodedAudio& out,
                 std::string& error) {
    VorbisStream stream(bytes, error);
    if (!stream.get()) return false;
    const int channels = stream.channels();
    const int64_t known = stb_vorbis_stream_length_in_samples(stream.get());
    // A known length over the limit is refused before memory is reserved for it.
    if (known > 0 && TooLong(known, stream.frequency(), maxSeconds)) {
        error = "longer than the longest clip allowed";
        return false;
    }
    std::vector<int16_t> pcm;
    if (known > 0) pcm.reserve(static_cast<size_t>(known) * channels);
    constexpr int ChunkFrames = 4096;
    std::vector<short> chunk(static_cast<size_t>(ChunkFrames) * channels);
    for (;;) {
        // The size passed in counts single samples over all channels, but the result counts
        // frames: a stereo chunk has room for 8192 samples and yields at most 4096 frames.
        const int got = stb_vorbis_get_samples_short_interleaved(
            stream.get(), channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) break;
        pcm.insert(pcm.end(), chunk.begin(),
                   chunk.begin() + static_cast<ptrdiff_t>(got) * channels);
        // Checked after each chunk because the length may be unknown beforehand; decoding then
        // stops at most one chunk past the limit.
        if (TooLong(static_cast<int64_t>(pcm.size() / channels), stream.frequency(), maxSeconds)) {
            error = "longer than the longest clip allowed";
            return false;
        }
    }
    if (pcm.empty()) {
        error = "the file holds no samples";
        return false;
    }
    out.pcm = std::move(pcm);
    out.channels = channels;
    out.frequency = stream.frequency();
    return true;
}

}  // namespace engine::detail
#endif  // __EMSCRIPTEN__
