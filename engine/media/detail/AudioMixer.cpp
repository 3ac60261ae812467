#include "engine/media/detail/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/detail/AudioCache.h"
#include "engine/media/detail/MixerLibrary.h"

namespace engine::detail {
namespace {

constexpr int RequestedFrequency = 44100;
constexpr int RequestedChannels = 2;
constexpr int BufferFrames = 1024;
constexpr int InitialMixerChannels = 32;
constexpr int MaxMixerChannels = 256;

bool g_open = false;
// SDL_mixer's functions, set by the Open that made the mixer (main thread only).
const MixerApi* g_mix = nullptr;

}  // namespace

// The channel number a record plays on while it streams as the music.
constexpr int MusicChannel = -2;

struct AudioMixer::Record {
    uint64_t voice = 0;
    int channel = -1;            // -1: not started yet; MusicChannel: streaming
    Mix_Music* music = nullptr;  // a long clip streaming from its file or encoded bytes
    std::shared_ptr<const std::vector<uint8_t>> encoded;  // read by a stream from memory
    std::shared_ptr<const std::vector<uint8_t>> pcm;
    Mix_Chunk chunk{};  // points into pcm; the mixer reads it while the channel plays
    bool tail = false;  // chunk starts part-way into the clip
    bool pausedOnMixer = false;
    int volume = -1;
    bool finished = false;    // the sound card has played it out; nothing more to do
    uint64_t seenInPass = 0;  // the last Sync that met its voice
};

std::unique_ptr<AudioMixer> AudioMixer::Open(std::string& error) {
    if (g_open) {
        error = "another audio module already holds the device";
        return nullptr;
    }
    g_mix = Mixer();
    if (!g_mix) {
        error = "SDL_mixer is not available";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (g_mix->Mix_OpenAudioDevice(
            RequestedFrequency, AUDIO_S16SYS, RequestedChannels, BufferFrames, nullptr,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) < 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (g_mix->Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 ||
        channels <= 0) {
        error = Mix_GetError();
        g_mix->Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_open = true;
    return std::unique_ptr<AudioMixer>(new AudioMixer(frequency, format, channels));
}

bool AudioMixer::isOpen() {
    return g_open;
}

AudioMixer::AudioMixer(int frequency, uint16_t format, int channels)
    : _frequency(frequency),
      _format(format),
      _channels(channels),
      _frameBytes(static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels),
      _formatKey((static_cast<uint64_t>(frequency) << 24) | (static_cast<uint64_t>(format) << 8) |
                 static_cast<uint64_t>(channels)) {
    int allocated = g_mix->Mix_AllocateChannels(InitialMixerChannels);
    _channelOwner.assign(static_cast<size_t>(std::max(allocated, 0)), 0);
}

AudioMixer::~AudioMixer() {
    g_mix->Mix_HaltChannel(-1);
    g_mix->Mix_HaltMusic();
    for (auto& [id, record] : _records)
        if (record->music) g_mix->Mix_FreeMusic(record->music);
    g_mix->Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _records.clear();  // only now: the mixer thread no longer reads the chunks
    g_open = false;
}

std::shared_ptr<const std::vector<uint8_t>> AudioMixer::DevicePcm(const AudioClip& clip) {
    // The key check makes a clip converted for another output format convert again. A hit still
    // reports the use, which keeps the clip away from the old end of the cache.
    if (clip._devicePcm && clip._devicePcmKey == _formatKey) {
        AudioCache::Use(clip);
        return clip._devicePcm;
    }
    auto out = std::make_shared<std::vector<uint8_t>>();
    const auto samples = clip.Pcm();
    if (!samples) return out;  // cannot be decoded: plays as silence (said once)
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                           _format, static_cast<Uint8>(_channels), _frequency);
    if (stream) {
        const auto& pcm = *samples;
        const int bytes = static_cast<int>(pcm.size() * sizeof(int16_t));
        if (SDL_AudioStreamPut(stream, pcm.data(), bytes) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            // After the flush the available count covers the whole converted sound. Get can return
            // less, or a negative value on error, and the second resize trims the buffer to that.
            int available = SDL_AudioStreamAvailable(stream);
            out->resize(static_cast<size_t>(std::max(available, 0)));
            int got = out->empty() ? 0 : SDL_AudioStreamGet(stream, out->data(), available);
            out->resize(static_cast<size_t>(std::max(got, 0)));
        }
        SDL_FreeAudioStream(stream);
    }
    // Cuts a trailing partial frame, so 4098 bytes at 4 per frame become 4096.
    out->resize(out->size() - out->size() % static_cast<size_t>(_frameBytes));
    clip._devicePcm = out;
    clip._devicePcmKey = _formatKey;
    // The 16-bit samples are not needed to play on this device any more.
    if (!clip._pinned) clip._pcm.reset();
    // Reported after the clip's buffers have changed, so the cache counts what it holds now.
    AudioCache::Use(clip);
    return out;
}

bool AudioMixer::Owns(const Record& record) const {
    if (record.channel == MusicChannel)
        return record.music && _musicVoice == record.voice && g_mix->Mix_PlayingMusic() != 0;
    return record.channel >= 0 && static_cast<size_t>(record.channel) < _channelOwner.size() &&
           _channelOwner[static_cast<size_t>(record.channel)] == record.voice &&
           g_mix->Mix_Playing(record.channel) != 0;
}

bool AudioMixer::StartOnChannel(Record& record, int loops) {
    int channel = g_mix->Mix_PlayChannel(-1, &record.chunk, loops);
    while (channel < 0 && static_cast<int>(_channelOwner.size()) < MaxMixerChannels) {
        int wanted = std::min(MaxMixerChannels, static_cast<int>(_channelOwner.size()) * 2);
        int allocated = g_mix->Mix_AllocateChannels(std::max(wanted, 1));
        _channelOwner.resize(static_cast<size_t>(std::max(allocated, 0)), 0);
        if (allocated < wanted) break;
        channel = g_mix->Mix_PlayChannel(-1, &record.chunk, loops);
    }
    if (channel < 0 || static_cast<size_t>(channel) >= _channelOwner.size()) return false;
    _channelOwner[static_cast<size_t>(channel)] = record.voice;
    record.channel = channel;
    record.pausedOnMixer = false;
    record.volume = -1;
    return true;
}

bool AudioMixer::StartMusic(Record& record, const AudioClip& clip, double position, bool loop) {
    if (_musicVoice != 0 || (!clip.encoded() && clip.path().empty())) return false;
    // A clip read from a file streams from the file; one from memory from its bytes.
    SDL_RWops* rw = nullptr;
    if (clip.encoded()) {
        record.encoded = clip.encoded();
        rw = SDL_RWFromConstMem(record.encoded->data(), static_cast<int>(record.encoded->size()));
    } else {
        rw = SDL_RWFromFile(clip.path().c_str(), "rb");
    }
    record.music = rw ? g_mix->Mix_LoadMUS_RW(rw, /*freesrc=*/1) : nullptr;
    if (!record.music) {
        record.encoded.reset();
        return false;  // not a format the music stream reads: played as a chunk
    }
    if (g_mix->Mix_PlayMusic(record.music, loop ? -1 : 0) < 0) {
        g_mix->Mix_FreeMusic(record.music);
        record.music = nullptr;
        record.encoded.reset();
        return false;
    }
    if (position > 0) g_mix->Mix_SetMusicPosition(position);
    _musicVoice = record.voice;
    record.channel = MusicChannel;
    record.pausedOnMixer = false;
    record.volume = -1;
    return true;
}

void AudioMixer::Halt(Record& record) {
    if (record.channel == MusicChannel) {
        if (_musicVoice == record.voice) {
            g_mix->Mix_HaltMusic();
            _musicVoice = 0;
        }
        if (record.music) g_mix->Mix_FreeMusic(record.music);
        record.music = nullptr;
        record.encoded.reset();
        record.channel = -1;
        return;
    }
    if (Owns(record)) g_mix->Mix_HaltChannel(record.channel);
    if (record.channel >= 0 && static_cast<size_t>(record.channel) < _channelOwner.size() &&
        _channelOwner[static_cast<size_t>(record.channel)] == record.voice)
        _channelOwner[static_cast<size_t>(record.channel)] = 0;
    record.channel = -1;
}

void AudioMixer::Sync(const std::vector<AudioSource*>& sources, float master, bool hold,
                      double now) {
    // Records are marked with this pass's number as their voices are met;
    // the unmarked ones belong to voices that ended. Those are halted first:
    // a new piece of music takes the one stream the music it replaces held
    // (started beside it, it would be decoded whole into memory instead).
    const uint64_t pass = ++_syncPass;
    for (AudioSource* source : sources)
        for (const AudioVoice& v : source->voices())
            if (const auto found = _records.find(v.id); found != _records.end())
                found->second->seenInPass = pass;
    for (auto it = _records.begin(); it != _records.end();) {
        if (it->second->seenInPass == pass) {
            ++it;
            continue;
        }
        Halt(*it->second);
        it = _records.erase(it);
    }
    for (AudioSource* source : sources) {
        const float gain = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f);
        for (const AudioVoice& v : source->voices()) {
            auto& slot = _records[v.id];
            if (!slot) {
                slot = std::make_unique<Record>();
                slot->voice = v.id;
            }
            Record& r = *slot;
            r.seenInPass = pass;
            if (r.finished) continue;
            const bool wantPaused = v.paused || hold;

            if (r.channel == -1) {
                if (wantPaused) continue;  // starts where it is once it runs
                const double length = v.clip->lengthAsDouble();
                double position = v.PositionAt(now);
                if (v.loop && length > 0) position = std::fmod(position, length);
                // Long clips stream from their file; one at a time.
                if (v.clip->streams() && StartMusic(r, *v.clip, position, v.loop)) {
                    // Volume and pause are set below like a channel's.
                } else {
                    r.pcm = DevicePcm(*v.clip);
                    const size_t frame =
                        static_cast<size_t>(std::max(0.0, std::floor(position * _frequency)));
                    const size_t offset =
                        std::min(frame * static_cast<size_t>(_frameBytes), r.pcm->size());
                    r.tail = offset > 0;
                    r.chunk.allocated = 0;
                    r.chunk.abuf = const_cast<Uint8*>(r.pcm->data()) + offset;
                    r.chunk.alen = static_cast<Uint32>(r.pcm->size() - offset);
                    r.chunk.volume = MIX_MAX_VOLUME;
                    if (r.chunk.alen == 0 || !StartOnChannel(r, v.loop && !r.tail ? -1 : 0)) {
                        r.finished = true;
                        continue;
                    }
                }
            } else if (!Owns(r)) {
                if (r.channel == MusicChannel) {
                    // The stream played out (a loop never does): done.
                    Halt(r);
                    r.finished = true;
                    continue;
                }
                // The card played the chunk out. A looping voice that began
                // part-way goes on with the whole clip; anything else is done.
                if (v.loop && r.tail && !r.pcm->empty()) {
                    r.tail = false;
                    r.chunk.abuf = const_cast<Uint8*>(r.pcm->data());
                    r.chunk.alen = static_cast<Uint32>(r.pcm->size());
                    if (!StartOnChannel(r, -1)) {
                        r.finished = true;
                        continue;
                    }
                } else {
                    r.channel = -1;
                    r.finished = true;
                    continue;
                }
            }

            const bool music = r.channel == MusicChannel;
            if (wantPaused != r.pausedOnMixer) {
                if (wantPaused)
                    music ? g_mix->Mix_PauseMusic() : g_mix->Mix_Pause(r.channel);
                else
                    music ? g_mix->Mix_ResumeMusic() : g_mix->Mix_Resume(r.channel);
                r.pausedOnMixer = wantPaused;
            }
            const int volume = static_cast<int>(std::lround(
                MIX_MAX_VOLUME * std::clamp(master * gain * v.volumeScale, 0.0f, 1.0f)));
            if (volume != r.volume) {
                if (music)
                    g_mix->Mix_VolumeMusic(volume);
                else
                    g_mix->Mix_Volume(r.channel, volume);
                r.volume = volume;
            }
        }
    }
}

// Asks the mixer, so a voice that has played out since the last Sync is no longer counted.
int AudioMixer::channelsInUse() const {
    int n = 0;
    for (const auto& [id, record] : _records)
        if (!record->finished && Owns(*record)) ++n;
    return n;
}

}  // namespace engine::detail
