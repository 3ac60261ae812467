// The game's two audio players: background music and sound effects. Both
// are AudioSource components on the services object; on its first frame the
// handler takes the first one (in component order) for the music and the
// second for the effects. Their volume and looping come from the set-up.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

/// A list of clips that PlayInQueue consumes (shared so the caller sees it emptied).
using AudioClipQueue = std::shared_ptr<std::vector<std::shared_ptr<engine::AudioClip>>>;

/// Music and sound-effect playback on the services object.
class AudioHandler final : public engine::ComponentOf<AudioHandler> {
public:
    /// Starts (or resumes) the music player.
    void PlayBgMusic();
    /// Pauses the music player.
    void PauseBgMusic();
    /// Pauses the music, installs the clip, and starts it when music is switched on.
    void ChangeBgMusic(std::shared_ptr<engine::AudioClip> bgAudioClip);
    /// Plays the clip once on the effect player, over whatever it plays, when
    /// sounds are switched on; a null clip plays nothing.
    void PlaySound(std::shared_ptr<engine::AudioClip> soundAudioClip);
    /// Plays the clips one after another on the effect player: the first is
    /// played and removed, then, once the effect player is silent, a new
    /// queue routine on this handler goes on with the rest. Like PlaySound it
    /// obeys the sounds switch: a clip whose turn comes while sounds are off
    /// is dropped with the rest of the list, unplayed. The list is empty when
    /// the last routine ends. Start it with StartRoutine on the component
    /// that should own it.
    engine::Routine PlayInQueue(AudioClipQueue soundAudioClips);

    /// The music player (null before the first frame or without one).
    engine::AudioSource* bgAudioSource() const { return _bgAudioSource.get(); }
    /// The effect player (null before the first frame or without one).
    engine::AudioSource* soundsAudioSource() const { return _soundsAudioSource.get(); }

    /// Takes the first and second AudioSource of the object.
    void Start() override;

private:
    engine::Ref<engine::AudioSource> _bgAudioSource;
    engine::Ref<engine::AudioSource> _soundsAudioSource;
};
