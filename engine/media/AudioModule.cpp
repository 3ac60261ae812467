/*
 * Puts off opening the sound device until a query or a frame end calls for it, then passes the
 * sources' state to the mixer at each frame end. A null _mixer after the attempt means silence:
 * queries give false or 0 and EndFrame returns early. Volume and mute are only stored here and
 * reach the mixer at the next EndFrame.
 */
#include "engine/media/AudioModule.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/detail/AudioDecodeAhead.h"
#include "engine/media/detail/AudioMixer.h"
#include "engine/media/detail/MixerLibrary.h"

namespace engine {

AudioModule::AudioModule(bool openDevice) : _openPending(openDevice) {}

void AudioModule::OpenPendingDevice() const {
    if (!_openPending) return;
    // Cleared before the attempt, so a failed open is not retried and warns once.
    _openPending = false;
    std::string error;
    _mixer = detail::AudioMixer::Open(error);
    if (!_mixer) Debug::LogWarning("Audio: no sound device (" + error + "); playing silently");
}

AudioModule::~AudioModule() = default;

bool AudioModule::deviceOpen() const {
    OpenPendingDevice();
    return _mixer != nullptr;
}

int AudioModule::deviceFrequency() const {
    OpenPendingDevice();
    return _mixer ? _mixer->frequency() : 0;
}

void AudioModule::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioModule::SetMuted(bool muted) {
    _muted = muted;
}

int AudioModule::channelsInUse() const {
    // Unlike the device queries, this does not trigger a pending open.
    return _mixer ? _mixer->channelsInUse() : 0;
}

void AudioModule::EndFrame() {
    if (_openPending) {
        // The device opens after the first frame has been shown (a sound
        // server can take tens of milliseconds to answer) and once SDL_mixer
        // is loaded, or at once when something already sounds.
        bool sounding = false;
        for (AudioSource* source : detail::AudioSources())
            sounding = sounding || !source->voices().empty();
        // With nothing sounding, _endedFrames is 0 on the first call, so the second is the
        // earliest to open.
        if (sounding || (_endedFrames > 0 && !detail::MixerLoading())) OpenPendingDevice();
        ++_endedFrames;
    }
    if (!_mixer) return;
    detail::AudioDecodeAhead::CollectFinished();
    _mixer->Sync(detail::AudioSources(), _muted ? 0.0f : _volume, Time::timeScale() == 0,
                 Time::timeAsDouble());
}

}  // namespace engine
