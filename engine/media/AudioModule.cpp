#include "engine/media/AudioModule.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/detail/AudioDecodeAhead.h"
#include "engine/media/detail/AudioMixer.h"

namespace engine {

AudioModule::AudioModule(bool openDevice) {
    if (!openDevice) return;
    std::string error;
    _mixer = detail::AudioMixer::Open(error);
    if (!_mixer) Debug::LogWarning("Audio: no sound device (" + error + "); playing silently");
}

AudioModule::~AudioModule() = default;

bool AudioModule::deviceOpen() const {
    return _mixer != nullptr;
}

int AudioModule::deviceFrequency() const {
    return _mixer ? _mixer->frequency() : 0;
}

void AudioModule::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioModule::SetMuted(bool muted) {
    _muted = muted;
}

int AudioModule::channelsInUse() const {
    return _mixer ? _mixer->channelsInUse() : 0;
}

void AudioModule::EndFrame() {
    if (!_mixer) return;
    detail::AudioDecodeAhead::CollectFinished();
    _mixer->Sync(detail::AudioSources(), _muted ? 0.0f : _volume, Time::timeScale() == 0,
                 Time::timeAsDouble());
}

}  // namespace engine
