#include "services/AudioHandler.h"

#include "engine/core/GameObject.h"
#include "services/Log.h"
#include "services/PlayerPrefsHandler.h"

void AudioHandler::Start() {
    std::vector<engine::AudioSource*> sources = gameObject().GetComponents<engine::AudioSource>();
    if (!sources.empty()) _bgAudioSource = sources[0];
    if (sources.size() > 1) _soundsAudioSource = sources[1];
    if (sources.size() < 2)
        Log::PrintError("Audio handler needs two audio sources (music, sounds)");
}

void AudioHandler::PlayBgMusic() {
    if (engine::AudioSource* bg = _bgAudioSource.get()) bg->Play();
}

void AudioHandler::PauseBgMusic() {
    if (engine::AudioSource* bg = _bgAudioSource.get()) bg->Pause();
}

void AudioHandler::ChangeBgMusic(std::shared_ptr<engine::AudioClip> bgAudioClip) {
    engine::AudioSource* bg = _bgAudioSource.get();
    if (!bg) return;
    bg->Pause();
    bg->SetClip(std::move(bgAudioClip));
    if (PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus)) bg->Play();
}

void AudioHandler::PlaySound(std::shared_ptr<engine::AudioClip> soundAudioClip) {
    if (!soundAudioClip) return;
    if (!PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus)) return;
    if (engine::AudioSource* fx = _soundsAudioSource.get())
        fx->PlayOneShot(std::move(soundAudioClip));
}

engine::Routine AudioHandler::PlayInQueue(AudioClipQueue soundAudioClips) {
    if (!soundAudioClips || soundAudioClips->empty()) co_return;
    // The sounds switch silences queued clips too (a child's parent who
    // turned sounds off expects silence from every part of the game).
    if (!PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus)) {
        soundAudioClips->clear();
        co_return;
    }
    // The routine may be owned by another component (the facade): keep weak
    // refs, never this, across the wait.
    engine::Ref<AudioHandler> self = this;
    engine::Ref<engine::AudioSource> fx = _soundsAudioSource;
    std::shared_ptr<engine::AudioClip> clip = soundAudioClips->front();
    soundAudioClips->erase(soundAudioClips->begin());
    if (fx) fx->PlayOneShot(std::move(clip));
    // The wait watches the whole effect player: an effect started meanwhile
    // by PlaySound delays the next queued clip until it has ended too.
    co_await engine::WaitWhile([fx] { return fx && fx->isPlaying(); });
    AudioHandler* handler = self.get();
    if (handler && !soundAudioClips->empty())
        handler->StartRoutine(handler->PlayInQueue(soundAudioClips));
}
