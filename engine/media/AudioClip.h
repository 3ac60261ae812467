// Sounds. A clip knows its length exactly (samples / frequency) from the
// moment it is loaded, so that playback can be timed on game time, but it
// decodes its samples only when they are needed:
//   - short clips (speech, effects) decode on their first play into a shared
//     cache with a memory budget (SetCacheBudget, 8 MiB by default) that
//     drops the clip used longest ago; LoadAudioData decodes ahead of time
//     (on a sound device: without one it only counts), DecodeAhead does the
//     same on a background thread: the first play takes the samples ready,
//     waits for the rest of their decode, or decodes them itself when the
//     thread has not started on them yet,
//   - long clips (StreamSeconds and more: music) stream from their encoded
//     file while they play when a sound device is open, and are never
//     decoded whole for playing.
// Without a sound device (headless runs) nothing is decoded to play a clip,
// and a short clip whose samples are decoded only to count them drops them.
// A clip loaded from a file keeps only its path: the file is read again when
// the clip decodes or streams (a clip from memory keeps a copy of the bytes).
//
// Clips are shared (std::shared_ptr); their sound never changes. Main thread
// only (the background decode touches nothing of the clip; the samples it
// makes are handed over on the main thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class AudioMixer;
class AudioCache;
class AudioDecodeAhead;
class DecodeTicket;
struct DecodeResult;
}  // namespace detail

/// A sound (OGG Vorbis, WAV, or any other format FFmpeg decodes).
class AudioClip {
public:
    /// Longest sound a clip accepts, seconds (a guard against damaged files).
    static constexpr double MaxLengthSeconds = 30 * 60;
    /// Clips at least this long, seconds, stream from their file on a sound device.
    static constexpr double StreamSeconds = 20;
    /// Default memory budget of the decoded-sample cache, bytes.
    static constexpr size_t DefaultCacheBudget = 8u * 1024 * 1024;

    /// Reads a sound file's format and length. On failure writes one error
    /// line naming the file and returns null. The bytes are not kept: the
    /// file is read again when the samples are needed.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
    /// A sound file held in memory (copied); `name` names the clip and its
    /// errors. On failure writes one error line and returns null.
    static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name);
    /// A clip from interleaved 16-bit samples (generated sounds), held for the
    /// clip's life. `interleaved` holds samples × channels values. Returns null
    /// with an error line when channels is not 1..8, frequency not 1..384000 Hz
    /// or the sample count is not a multiple of channels.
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
        return _frequency > 0 ? static_cast<double>(samples()) / _frequency : 0.0;
    }
    /// Number of sample frames (samples per channel). Exact: a short clip
    /// counts its samples by decoding them the first time this is asked
    /// (kept in the cache while a sound device is open); a long one takes
    /// its file's own length.
    int samples() const;
    /// Sample rate, Hz.
    int frequency() const { return _frequency; }
    /// Number of channels (1 mono, 2 stereo, ...).
    int channels() const { return _channels; }
    /// True for long clips, which a sound device plays by streaming their file.
    bool streams() const { return _streams; }

    /// The interleaved 16-bit samples (samples() × channels() values),
    /// decoded now when the cache does not hold them. Null (and one error
    /// line) when the file cannot be decoded after all. Keep the pointer only
    /// while it is used: the cache may drop its own copy at any later call.
    std::shared_ptr<const std::vector<int16_t>> Pcm() const;
    /// Decodes the samples now (a clip about to be played); false on failure.
    /// Without a sound device, where nothing plays them, it only checks that
    /// they decode and counts them, keeping nothing.
    bool LoadAudioData() const;
    /// Starts decoding the samples on the background thread (a clip that
    /// will be played soon); they join the cache at the end of the frame in
    /// which they are ready, or at the clip's first use, whichever comes
    /// first. Nothing when they are decoded or being decoded already, for
    /// long clips (they stream) and after a failed decode. Without a sound
    /// device it does what LoadAudioData does: counts the samples, keeps none.
    void DecodeAhead() const;
    /// True while a decode started by DecodeAhead has not been handed over.
    bool decodingAhead() const;
    /// Drops the decoded samples (they decode again when needed). Clips made
    /// with Create keep theirs.
    void UnloadAudioData() const;
    /// True while the samples are decoded and held.
    bool isDecoded() const { return _pcm != nullptr; }
    /// The encoded bytes held in memory (clips made with LoadFromMemory; null
    /// for clips read from a file and for clips made with Create).
    const std::shared_ptr<const std::vector<uint8_t>>& encoded() const { return _encoded; }
    /// The file the clip reads its sound from (empty unless made with LoadFromFile).
    const std::string& path() const { return _path; }

    /// Sets the memory budget of the decoded-sample cache (bytes); the
    /// clips used longest ago are dropped at once to fit.
    static void SetCacheBudget(size_t bytes);
    /// The cache's memory budget, bytes.
    static size_t cacheBudget();
    /// Bytes of decoded samples the cache holds now.
    static size_t cachedBytes();

private:
    friend class detail::AudioMixer;
    friend class detail::AudioCache;
    friend class detail::AudioDecodeAhead;
    AudioClip(std::string name, int channels, int frequency, int samples);
    /// A clip of the sound in `bytes` (its errors say "cannot <what>"); it
    /// keeps a copy of the bytes when `keepBytes` is set.
    static std::shared_ptr<AudioClip> Probe(std::span<const uint8_t> bytes, std::string name,
                                            const std::string& what, bool keepBytes);
    /// Decodes the samples for a play (true when they decode): kept while a
    /// sound device is open, dropped again when they were not held before.
    bool DecodeForPlay() const;
    /// Takes the background decode's result (waiting for it if need be).
    std::shared_ptr<const std::vector<int16_t>> FinishDecodeAhead() const;
    /// Gives up a background decode not handed over yet (its result is dropped).
    void CancelDecodeAhead() const;
    /// Checks decoded samples against the clip and keeps them in the cache;
    /// null (and one error line, once) when they cannot be used.
    std::shared_ptr<const std::vector<int16_t>> Keep(detail::DecodeResult result) const;
    /// Drops the decoded and device samples (called by the cache).
    void Evict() const;
    /// Bytes the decoded and device samples take.
    size_t heldBytes() const;

    std::string _name;
    std::string _path;  // the sound file, read when decoding (LoadFromFile)
    std::shared_ptr<const std::vector<uint8_t>> _encoded;
    mutable std::shared_ptr<const std::vector<int16_t>> _pcm;
    bool _pinned = false;   // samples given by Create: never dropped
    bool _streams = false;  // long clip: its length is the file's, it streams on a device
    mutable bool _samplesKnown = true;
    mutable bool _decodeFailed = false;
    int _channels = 0;
    int _frequency = 0;
    mutable int _samples = 0;
    // The samples converted to the open device's format, made by the mixer on
    // first play; the key names the device format it was made for.
    mutable std::shared_ptr<const std::vector<uint8_t>> _devicePcm;
    mutable uint64_t _devicePcmKey = 0;
    // A decode started by DecodeAhead whose samples are not handed over yet.
    mutable std::shared_ptr<detail::DecodeTicket> _ahead;
};

}  // namespace engine
