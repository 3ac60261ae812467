// The audio module: makes the sounds of every AudioSource on the sound card.
//
// Sources keep their own state on game time (see AudioSource.h); at the end
// of every frame this module mirrors that state onto SDL_mixer channels: each
// sounding main clip or one-shot gets a free channel of its own (channels are
// added when all are busy), a paused sound pauses its channel, a stopped or
// ended one halts it, and a game paused with time scale 0 pauses them all.
// Without a device (headless runs, a machine with no sound card, or
// openDevice false) the module stays silent and the sources behave the same.
//
//     Engine::AddModule(std::make_unique<AudioModule>(/*openDevice=*/!headless));
#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
class AudioMixer;
}

/// Plays the sources' sounds on the audio device. One per engine.
class AudioModule final : public EngineModule {
public:
    /// With openDevice, opens the default audio device at the end of the
    /// second frame, after the first one is shown (at the end of the first
    /// when a sound already plays, or when deviceOpen or deviceFrequency is
    /// asked before). A failure is logged as a warning and leaves the module
    /// silent.
    explicit AudioModule(bool openDevice = true);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    /// True when a device is open and sounds are heard.
    bool deviceOpen() const;
    /// Output rate of the open device, Hz (0 without one).
    int deviceFrequency() const;

    /// Master volume, 0..1, applied on top of every source's volume.
    float volume() const { return _volume; }
    /// Sets the master volume (clamped to 0..1).
    void SetVolume(float volume);
    /// Whether every sound is silenced (the sources' state goes on).
    bool muted() const { return _muted; }
    /// Silences or restores every sound.
    void SetMuted(bool muted);

    /// Number of mixer channels sounding or paused for sources right now
    /// (0 without a device).
    int channelsInUse() const;

    /// Mirrors the sources onto the mixer (after LateUpdate).
    void EndFrame() override;
    int Order() const override { return 100; }

private:
    /// Opens the device when the constructor asked for one and it is not open yet.
    void OpenPendingDevice() const;

    mutable std::unique_ptr<detail::AudioMixer> _mixer;
    mutable bool _openPending = false;
    int _endedFrames = 0;
    float _volume = 1;
    bool _muted = false;
};

}  // namespace engine
