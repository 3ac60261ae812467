// Engine internals: the SDL_mixer side of the audio module. Holds the open
// device and one record per sounding voice (the channel it plays on and the
// chunk of device-format samples it plays). Game code never includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace engine::detail {

/// The open audio device and the channels the sources' voices play on.
class AudioMixer {
public:
    /// Opens the default device; null with `error` filled when there is none
    /// (or another mixer is already open).
    static std::unique_ptr<AudioMixer> Open(std::string& error);
    /// True while a mixer holds the device (something can play samples).
    static bool isOpen();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Output rate, Hz.
    int frequency() const { return _frequency; }
    /// Makes the channels match the sources' voices at game time `now`.
    /// `master` scales every volume (0 mutes); `hold` pauses every channel.
    void Sync(const std::vector<AudioSource*>& sources, float master, bool hold, double now);
    /// Channels currently sounding or paused for voices.
    int channelsInUse() const;

private:
    struct Record;
    AudioMixer(int frequency, uint16_t format, int channels);
    /// The clip's samples in the device format (converted once, kept on the clip).
    std::shared_ptr<const std::vector<uint8_t>> DevicePcm(const AudioClip& clip);
    /// Starts the record's chunk on a free channel; false when none can be had.
    bool StartOnChannel(Record& record, int loops);
    /// Streams a long clip as the music from `position` seconds; false when
    /// another voice holds the music stream or the file cannot be streamed.
    bool StartMusic(Record& record, const AudioClip& clip, double position, bool loop);
    bool Owns(const Record& record) const;
    void Halt(Record& record);

    int _frequency;
    uint16_t _format;
    int _channels;
    int _frameBytes;
    uint64_t _formatKey;
    std::unordered_map<uint64_t, std::unique_ptr<Record>> _records;
    uint64_t _syncPass = 0;               // numbers the Sync calls
    std::vector<uint64_t> _channelOwner;  // voice id per mixer channel (0: none)
    uint64_t _musicVoice = 0;             // the voice streaming as the music (0: none)
};

}  // namespace engine::detail
