#include "engine/media/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/media/detail/AudioCache.h"
#include "engine/media/detail/AudioDecodeAhead.h"
#include "engine/media/detail/AudioDecoder.h"
#include "engine/media/detail/AudioMixer.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, int samples)
    : _name(std::move(name)), _channels(channels), _frequency(frequency), _samples(samples) {}

AudioClip::~AudioClip() {
    CancelDecodeAhead();
    detail::AudioCache::Forget(*this);
}

namespace {

// The whole file in one allocation of its size (read a byte at a time, the
// vector would grow by doubling and leave freed blocks behind in every
// loading thread). False with `error` set when it is missing or unreadable.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    bytes.assign(ec ? 0 : static_cast<size_t>(size), 0);
    if (ec || !in.read(reinterpret_cast<char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()))) {
        error = "read error";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) {
        Debug::LogError("AudioClip: cannot load '" + path + "': " + error);
        return nullptr;
    }
    // The samples are a short read away: holding every clip's file from the
    // start would cost more memory than the sounds a screen plays.
    std::shared_ptr<AudioClip> clip = Probe(bytes, std::filesystem::path(path).stem().string(),
                                            "load '" + path + "'", /*keepBytes=*/false);
    if (clip) clip->_path = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name) {
    return Probe(bytes, name, "decode '" + name + "'", /*keepBytes=*/true);
}

std::shared_ptr<AudioClip> AudioClip::Probe(std::span<const uint8_t> bytes, std::string name,
                                            const std::string& what, bool keepBytes) {
    detail::AudioInfo info;
    std::string error;
    if (!detail::ProbeAudio(bytes, MaxLengthSeconds, info, error)) {
        Debug::LogError("AudioClip: cannot " + what + ": " + error);
        return nullptr;
    }
    if (info.frames > std::numeric_limits<int>::max()) {
        Debug::LogError("AudioClip: cannot " + what + ": longer than the longest clip allowed");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), info.channels, info.frequency,
                                                  static_cast<int>(info.frames)));
    if (keepBytes)
        clip->_encoded = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    // A file's own length can be off by a few milliseconds: short clips count
    // their samples when first asked; long ones (music) keep the file's.
    clip->_streams = static_cast<double>(info.frames) / info.frequency >= StreamSeconds;
    clip->_samplesKnown = clip->_streams;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> interleaved,
                                             int channels, int frequency) {
    // The channel count is tested first, which keeps the modulo from dividing by zero. Five values
    // in stereo are refused, as the last frame would lack a channel.
    if (channels < 1 || channels > 8 || frequency < 1 || frequency > 384000 ||
        interleaved.size() % static_cast<size_t>(channels) != 0) {
        Debug::LogError("AudioClip: cannot create '" + name +
                        "': " + std::to_string(interleaved.size()) + " samples, " +
                        std::to_string(channels) + " channels at " + std::to_string(frequency) +
                        " Hz is not a valid sound");
        return nullptr;
    }
    if (static_cast<double>(interleaved.size() / channels) / frequency > MaxLengthSeconds) {
        Debug::LogError("AudioClip: cannot create '" + name +
                        "': longer than the longest clip allowed");
        return nullptr;
    }
    // Lengths count samples per channel: 96000 interleaved values in stereo are 48000 samples, one
    // second at 48000 Hz.
    const int samples = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency, samples));
    clip->_pcm = std::make_shared<const std::vector<int16_t>>(std::move(interleaved));
    // There is nothing to decode these samples from again, so Evict must not drop them.
    clip->_pinned = true;
    return clip;
}

int AudioClip::samples() const {
    if (_samplesKnown) return _samples;
    DecodeForPlay();
    return _samples;
}

bool AudioClip::DecodeForPlay() const {
    const bool held = _pcm != nullptr;
    const bool ok = Pcm() != nullptr;
    // With a device the samples stay for the play; without one nothing plays
    // them, so a run without sound keeps none of what it decoded here.
    if (ok && !held && !detail::AudioMixer::isOpen()) UnloadAudioData();
    return ok;
}

namespace {

// Reads (a clip from a file) and decodes the sound. Touches no clip, so it
// may run on the decoding thread.
detail::DecodeResult DecodeSound(const std::string& path,
                                 const std::shared_ptr<const std::vector<uint8_t>>& encoded) {
    detail::DecodeResult result;
    std::vector<uint8_t> fileBytes;
    if (!encoded && !ReadWholeFile(path, fileBytes, result.error)) {
        result.error += " (" + path + ")";
        return result;
    }
    result.ok = detail::DecodeAudio(
        encoded ? std::span<const uint8_t>(*encoded) : std::span<const uint8_t>(fileBytes),
        AudioClip::MaxLengthSeconds, result.decoded, result.error);
    return result;
}

}  // namespace

std::shared_ptr<const std::vector<int16_t>> AudioClip::Pcm() const {
    if (_pcm) {
        if (!_pinned) detail::AudioCache::Use(*this);
        return _pcm;
    }
    if (_ahead) return FinishDecodeAhead();
    if ((!_encoded && _path.empty()) || _decodeFailed) {
        _samplesKnown = true;
        return nullptr;
    }
    return Keep(DecodeSound(_path, _encoded));
}

std::shared_ptr<const std::vector<int16_t>> AudioClip::FinishDecodeAhead() const {
    std::shared_ptr<detail::DecodeTicket> ticket = std::move(_ahead);
    _ahead.reset();
    detail::AudioDecodeAhead::Unwatch(*this);
    return Keep(ticket->Take());
}

std::shared_ptr<const std::vector<int16_t>> AudioClip::Keep(detail::DecodeResult result) const {
    if (!result.ok) {
        _decodeFailed = true;  // said once; the clip stays silent
        _samplesKnown = true;
        Debug::LogError("AudioClip: cannot decode '" + _name + "': " + result.error);
        return nullptr;
    }
    detail::DecodedAudio& decoded = result.decoded;
    if (decoded.channels != _channels || decoded.frequency != _frequency) {
        _decodeFailed = true;
        _samplesKnown = true;
        Debug::LogError("AudioClip: cannot decode '" + _name +
                        "': its channels or rate differ from what its file says");
        return nullptr;
    }
    if (!_samplesKnown) {
        _samples = static_cast<int>(decoded.pcm.size() / static_cast<size_t>(_channels));
        _samplesKnown = true;
    } else {
        // The length was fixed before: pad or trim to it, so the sound and
        // its timing always agree.
        decoded.pcm.resize(static_cast<size_t>(_samples) * static_cast<size_t>(_channels), 0);
    }
    _pcm = std::make_shared<const std::vector<int16_t>>(std::move(decoded.pcm));
    detail::AudioCache::Use(*this);
    return _pcm;
}

void AudioClip::DecodeAhead() const {
    if (_pcm || _ahead || _decodeFailed || _streams || (!_encoded && _path.empty())) return;
    // Without a device nothing will play the samples: count them now and keep none.
    if (!detail::AudioMixer::isOpen()) {
        DecodeForPlay();
        return;
    }
    _ahead = detail::AudioDecodeAhead::Start(
        [path = _path, encoded = _encoded] { return DecodeSound(path, encoded); });
    detail::AudioDecodeAhead::Watch(*this);
}

bool AudioClip::decodingAhead() const {
    return _ahead != nullptr;
}

void AudioClip::CancelDecodeAhead() const {
    if (!_ahead) return;
    _ahead->Cancel();
    _ahead.reset();
    detail::AudioDecodeAhead::Unwatch(*this);
}

bool AudioClip::LoadAudioData() const {
    return DecodeForPlay();
}

void AudioClip::UnloadAudioData() const {
    if (_pinned) return;
    CancelDecodeAhead();
    detail::AudioCache::Forget(*this);
    Evict();
}

// Drops only the clip's own references; memory is freed once no one else holds the buffers. The
// device copy goes even for pinned clips, and its key is cleared with it so that no key remains
// without data.
void AudioClip::Evict() const {
    if (!_pinned) _pcm.reset();
    _devicePcm.reset();
    _devicePcmKey = 0;
}

// Counts only what Evict would release, so pinned samples and the encoded bytes are left out. One
// second of 48000 Hz stereo is 96000 values, or 192000 bytes.
size_t AudioClip::heldBytes() const {
    size_t bytes = 0;
    if (_pcm && !_pinned) bytes += _pcm->size() * sizeof(int16_t);
    if (_devicePcm) bytes += _devicePcm->size();
    return bytes;
}

// The budget is shared by all clips, not set per clip.
void AudioClip::SetCacheBudget(size_t bytes) {
    detail::AudioCache::SetBudget(bytes);
}

size_t AudioClip::cacheBudget() {
    return detail::AudioCache::budget();
}

size_t AudioClip::cachedBytes() {
    return detail::AudioCache::used();
}

}  // namespace engine
