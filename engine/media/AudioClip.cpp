#include "engine/media/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/media/detail/AudioDecoder.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : _name(std::move(name)),
      _pcm(std::move(pcm)),
      _channels(channels),
      _frequency(frequency),
      _samples(static_cast<int>(_pcm.size() / static_cast<size_t>(channels))) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Debug::LogError("AudioClip: cannot load '" + path + "': no such file");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Debug::LogError("AudioClip: cannot load '" + path + "': read error");
        return nullptr;
    }
    detail::DecodedAudio decoded;
    std::string error;
    if (!detail::DecodeAudio(bytes, MaxLengthSeconds, decoded, error)) {
        Debug::LogError("AudioClip: cannot load '" + path + "': " + error);
        return nullptr;
    }
    std::string name = std::filesystem::path(path).stem().string();
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(decoded.pcm),
                                                    decoded.channels, decoded.frequency));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name) {
    detail::DecodedAudio decoded;
    std::string error;
    if (!detail::DecodeAudio(bytes, MaxLengthSeconds, decoded, error)) {
        Debug::LogError("AudioClip: cannot decode '" + name + "': " + error);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(decoded.pcm),
                                                    decoded.channels, decoded.frequency));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> interleaved,
                                             int channels, int frequency) {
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
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

}  // namespace engine
