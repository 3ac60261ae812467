// Decoded sounds. A clip holds its whole sound as interleaved 16-bit PCM at
// the file's own sample rate, decoded once when it is loaded, so that its
// length is known exactly (samples / frequency) before it is ever played.
// Decoding needs no audio device: clips load the same in headless runs.
//
// Clips are shared (std::shared_ptr) and immutable once made; sources and the
// mixer keep them alive while they play.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class AudioMixer;
}

/// A decoded sound (OGG Vorbis, WAV, or any other format FFmpeg decodes).
class AudioClip {
public:
    /// Longest sound a clip accepts, seconds (a guard against damaged files).
    static constexpr double MaxLengthSeconds = 30 * 60;

    /// Reads and decodes a sound file. On failure writes one error line
    /// naming the file and returns null.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
    /// Decodes a sound file held in memory; `name` names the clip and its
    /// errors. On failure writes one error line and returns null.
    static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name);
    /// A clip from interleaved 16-bit samples (generated sounds). `interleaved`
    /// holds samples × channels values. Returns null with an error line when
    /// channels is not 1..8, frequency not 1..384000 Hz or the sample count
    /// is not a multiple of channels.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> interleaved,
                                             int channels, int frequency);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    /// The clip's name (the file name without folder for loaded files).
    const std::string& name() const { return _name; }
    /// Length, seconds: samples() / frequency().
    float length() const { return static_cast<float>(lengthAsDouble()); }
    /// Length in double precision, seconds (what sources time their playback with).
    double lengthAsDouble() const {
        return _frequency > 0 ? static_cast<double>(_samples) / _frequency : 0.0;
    }
    /// Number of sample frames (samples per channel).
    int samples() const { return _samples; }
    /// Sample rate, Hz.
    int frequency() const { return _frequency; }
    /// Number of channels (1 mono, 2 stereo, ...).
    int channels() const { return _channels; }
    /// The interleaved 16-bit samples (samples() × channels() values).
    const std::vector<int16_t>& data() const { return _pcm; }

private:
    friend class detail::AudioMixer;
    AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);

    std::string _name;
    std::vector<int16_t> _pcm;
    int _channels = 0;
    int _frequency = 0;
    int _samples = 0;
    // The samples converted to the open device's format, made by the mixer on
    // first play; the key names the device format it was made for.
    mutable std::shared_ptr<const std::vector<uint8_t>> _devicePcm;
    mutable uint64_t _devicePcmKey = 0;
};

}  // namespace engine
