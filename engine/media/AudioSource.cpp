/*
 * Keeps each source's sounds as a list of voices timed on game time: a running voice is placed by
 * its start time, a paused one by a stored position. Every source also sits in one shared list
 * from construction to destruction. Prune drops ended voices before the list is changed by Play,
 * Pause or PlayOneShot, while the const queries test for the end themselves.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"

namespace engine {

namespace detail {
std::vector<AudioSource*>& AudioSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// Counts up before returning, so the first id is 1 and 0 is never given out.
uint64_t NextVoiceId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace detail

namespace {
double Now() {
    return Time::timeAsDouble();
}
}  // namespace

AudioSource::AudioSource() {
    detail::AudioSources().push_back(this);
}

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      _clip(other._clip) {
    // The default constructor does not run for a copy, so it must register itself; _voices and
    // _pendingTime keep their initial values.
    detail::AudioSources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(detail::AudioSources(), this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    std::erase_if(_voices, [](const detail::AudioVoice& v) { return v.main; });
    _clip = std::move(clip);
    _pendingTime = 0;
}

const detail::AudioVoice* AudioSource::MainVoice() const {
    for (const auto& v : _voices)
        if (v.main) return &v;
    return nullptr;
}

void AudioSource::StartMain(double offset, double now) {
    std::erase_if(_voices, [](const detail::AudioVoice& v) { return v.main; });
    detail::AudioVoice v;
    v.id = detail::NextVoiceId();
    v.clip = _clip;
    v.main = true;
    v.loop = loop;
    // The start is dated back by the offset: starting 3 s in at game time 10 gives a start of 7.
    v.start = now - offset;
    v.startOffset = offset;
    // The main voice goes in front of the one-shots; SetTime relies on finding it there.
    _voices.insert(_voices.begin(), std::move(v));
    _pendingTime = 0;
}

void AudioSource::Play() {
    if (!_clip) return;
    const double now = Now();
    Prune(now);
    if (isPaused()) {
        UnPause();
        // The paused voices may have been one-shots only; then there is no main voice to resume
        // and the clip is started below.
        if (MainVoice()) return;
    }
    StartMain(std::clamp(_pendingTime, 0.0, _clip->lengthAsDouble()), now);
}

void AudioSource::Pause() {
    const double now = Now();
    Prune(now);
    for (auto& v : _voices) {
        if (v.paused) continue;
        v.position = v.PositionAt(now);
        v.paused = true;
    }
}

void AudioSource::UnPause() {
    const double now = Now();
    for (auto& v : _voices) {
        if (!v.paused) continue;
        // Moves the start so that the pause does not count: frozen at 2 s and resumed at game time
        // 15, the voice gets a start of 13.
        v.start = now - v.position;
        v.paused = false;
    }
}

void AudioSource::Stop() {
    _voices.clear();
    _pendingTime = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    const double now = Now();
    Prune(now);
    detail::AudioVoice v;
    v.id = detail::NextVoiceId();
    v.clip = std::move(clip);
    v.start = now;
    v.volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    _voices.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    for (const auto& v : _voices) {
        if (v.paused) continue;
        const double length = v.clip->lengthAsDouble();
        // A looping voice has no end, but one of zero length counts as silent; Prune drops it by
        // the same rule.
        if (v.loop ? length > 0 : !v.EndedAt(now, length)) return true;
    }
    return false;
}

bool AudioSource::isPaused() const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [](const detail::AudioVoice& v) { return v.paused; });
}

float AudioSource::time() const {
    const detail::AudioVoice* v = MainVoice();
    const double now = Now();
    if (!v || v->EndedAt(now, v->clip->lengthAsDouble())) return static_cast<float>(_pendingTime);
    const double length = v->clip->lengthAsDouble();
    double position = v->PositionAt(now);
    // Wraps into the current pass: 2.0 s into a looping 0.8 s clip reads as 0.4.
    if (v->loop && length > 0) position = std::fmod(position, length);
    return static_cast<float>(std::clamp(position, 0.0, length));
}

void AudioSource::SetTime(float seconds) {
    const double length = _clip ? _clip->lengthAsDouble() : 0.0;
    const double target = std::clamp(static_cast<double>(seconds), 0.0, length);
    const detail::AudioVoice* v = MainVoice();
    if (!v || !_clip) {
        _pendingTime = target;
        return;
    }
    // Read before StartMain, which erases the voice v points to and puts a running one in its
    // place.
    const bool paused = v->paused;
    StartMain(target, Now());
    if (paused) {
        auto& main = _voices.front();
        main.position = target;
        main.paused = true;
    }
}

int AudioSource::oneShotCount() const {
    const double now = Now();
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [now](const auto& v) {
        return !v.main && !v.EndedAt(now, v.clip->lengthAsDouble());
    }));
}

const std::vector<detail::AudioVoice>& AudioSource::voices() {
    Prune(Now());
    return _voices;
}

void AudioSource::Prune(double now) {
    std::erase_if(_voices, [now](const detail::AudioVoice& v) {
        const double length = v.clip->lengthAsDouble();
        return v.loop ? length <= 0 : v.EndedAt(now, length);
    });
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    Prune(Now());
}

}  // namespace engine
