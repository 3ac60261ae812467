// A sound player on a scene object: one main clip (play, pause, stop, loop)
// plus any number of overlapping one-shots.
//
// Playback state follows scaled game time, not the sound card: a clip of
// 0.8 s played on the frame whose game time is T plays until game time
// T + 0.8 (isPlaying() is false from the first frame at or past it), a paused
// source stands still, and a game paused with time scale 0 holds every sound.
// That makes the state exact in headless runs. When the engine has an
// AudioModule with an open device, the module makes the same sounds on mixer
// channels at the end of every frame; without one the state machine runs
// alone and silently.
//
//     auto& music = go.AddComponent<AudioSource>();
//     music.SetClip(track);
//     music.loop = true;
//     music.Play();
//     effects.PlayOneShot(click);          // overlaps whatever plays already
//     co_await WaitWhile([&] { return effects.isPlaying(); });
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/detail/AudioVoice.h"

namespace engine {

class AudioClip;

/// Plays clips on its object. Main thread only.
class AudioSource final : public ComponentOf<AudioSource> {
public:
    AudioSource();
    /// Copies the settings (clip, volume, loop, playOnAwake, mute); the copy plays nothing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    /// Volume, 0..1 (values outside are clamped when mixed).
    float volume = 1;
    /// Whether the main clip starts again from its beginning when it ends.
    /// Read when Play starts it.
    bool loop = false;
    /// Whether the main clip plays when the component is enabled (created,
    /// or its object activated).
    bool playOnAwake = true;
    /// Silences the source without changing its state.
    bool mute = false;

    /// The main clip (null when none).
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    /// Sets the main clip; a main clip already playing or paused stops
    /// (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Starts the main clip: resumes it where it was when the source is
    /// paused, otherwise starts it from time() (0 unless SetTime was called
    /// while stopped), restarting it when it already plays. No clip: nothing.
    void Play();
    /// Freezes every sound of the source (main clip and one-shots) where it is.
    void Pause();
    /// Resumes the sounds frozen by Pause.
    void UnPause();
    /// Stops the main clip and every one-shot; time() goes back to 0.
    void Stop();
    /// Plays a clip once on top of whatever the source plays, at volume ×
    /// volumeScale (0..1). Starts even while the source is paused. Null: nothing.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    /// True while the main clip or any one-shot is sounding (not paused, not ended).
    bool isPlaying() const;
    /// True while the source holds sounds frozen by Pause.
    bool isPaused() const;
    /// Position of the main clip, seconds from its start (wrapped for a
    /// looping clip); 0 when it is stopped, or the time set for the next Play.
    float time() const;
    /// Moves the main clip to `seconds` (clamped to the clip); when stopped,
    /// the next Play starts there.
    void SetTime(float seconds);
    /// Number of one-shots still sounding or paused.
    int oneShotCount() const;

    /// The sounds the source holds at game time now (ended ones dropped).
    /// Used by the audio module to mirror the source onto mixer channels.
    const std::vector<detail::AudioVoice>& voices();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Drops the voices that have played to their end by game time now.
    void Prune(double now);
    const detail::AudioVoice* MainVoice() const;
    void StartMain(double offset, double now);

    std::shared_ptr<AudioClip> _clip;
    std::vector<detail::AudioVoice> _voices;
    double _pendingTime = 0;  // where the next Play starts while stopped, seconds
};

}  // namespace engine
