// The registry of the game's clips: named effects, the spoken letter names,
// two sets of spoken object names (one per letter each) and the music.
//
// It also chooses the music by itself, following the engine's active-scene
// changes by scene name: the main and selection screens share the menu track
// (moving between them lets it play on), and the game screen takes one of
// five tracks by its letter (position in the alphabet modulo 5 -> tracks
// 0, 1, 2, 3, 5), so that neighbouring letters always sound different.
//
// One registry lives for the whole run beside the services object; it must
// exist before the first scene switch, since that switch starts the menu music.
// Its lists may be filled later, from clips still loading (FillLater): at the
// first frame they are ready, or at once (waiting for them) when a clip is
// asked for before.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioClip.h"
#include "flow/SoundInfo.h"
#include "services/NamedClipSource.h"

/// The sound registry component.
class SoundLoader final : public engine::ComponentOf<SoundLoader>, public NamedClipSource {
public:
    /// Number of letters, and entries of each per-letter list.
    static constexpr int LetterCount = 26;
    /// Number of music tracks used (indices 0 to 5).
    static constexpr int MusicTrackCount = 6;
    /// The track of the main and selection screens.
    static constexpr int MenuTrack = 4;

    SoundLoader() = default;
    /// Copies the lists (and a fill still to come); the copy builds its own
    /// dictionary on its first frame.
    SoundLoader(const SoundLoader& other);

    /// The first registry created while none lived (null when none lives).
    static SoundLoader* Instance();

    /// Music tracks; indices 0 to 5 are used (see the class comment).
    std::vector<std::shared_ptr<engine::AudioClip>> backgroundMusics;
    /// Spoken letter names, index 0 = A to 25 = Z.
    std::vector<std::shared_ptr<engine::AudioClip>> alphabetClips;
    /// Spoken object names of the first set, one per letter, 0 = A to 25 = Z.
    std::vector<std::shared_ptr<engine::AudioClip>> objectClips;
    /// Spoken object names of the second set, one per letter, 0 = A to 25 = Z.
    std::vector<std::shared_ptr<engine::AudioClip>> boatObjectClips;
    /// The named effect clips, in set-up order (the first of a name wins).
    std::vector<SoundInfo> allSounds;

    /// Fills the lists later: `fill` runs at the first frame on which `ready`
    /// says it would not wait, or when a clip or a track is asked for first.
    void FillLater(std::function<bool()> ready, std::function<void(SoundLoader&)> fill);
    /// Runs a fill still to come now (waiting for its clips); the lists are
    /// complete afterwards. Nothing when they are.
    void FillNow();
    /// True while a fill is still to come.
    bool fillPending() const { return static_cast<bool>(_fill); }

    /// The clip registered under the name; logs "Clip does not exists" at
    /// error level and returns null for an unknown name.
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& clipName) override;
    /// The spoken name of a letter, capital or small (the same clip for both);
    /// null with an error line for anything but A-Z / a-z or a short list.
    std::shared_ptr<engine::AudioClip> GetAlphabetClip(char alphabet);
    /// The spoken object name of a letter: variant 1 reads objectClips,
    /// variant 2 boatObjectClips; any other variant logs "No object clip
    /// found" at error level and returns null.
    std::shared_ptr<engine::AudioClip> GetObjectClip(char alphabet, int variant);

    /// 0 for "A" or "a" up to 25 for "Z" or "z"; other characters give the
    /// distance from "a" (outside 0-25).
    static int LetterIndex(char alphabet);
    /// The game-screen track of a capital letter "A" to "Z", or -1 for any other text.
    static int GameScreenTrack(std::string_view letter);

    /// Becomes the instance when none lives.
    void Awake() override;
    /// Builds the dictionary and starts following scene changes.
    void Start() override;
    /// Fills the lists once their clips are ready (see FillLater).
    void Update() override;
    /// Clears the instance when it is this registry.
    void OnDestroy() override;

private:
    void BuildDictionary();
    void ChangeBgm(const engine::Scene& current, const engine::Scene& next);
    /// Decodes the selected letter's spoken clips ahead of their first play.
    void PreloadLetterClips();
    void ChangeGameScreenBgm();
    void ChangeMusic(int track);

    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> _soundDict;
    bool _dictionaryBuilt = false;
    /// Names asked for that have no clip (each is reported once).
    std::unordered_set<std::string> _reportedMissing;
    std::function<bool()> _fillReady;
    std::function<void(SoundLoader&)> _fill;
    static inline engine::Ref<SoundLoader> _instance;
};
