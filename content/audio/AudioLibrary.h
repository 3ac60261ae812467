// The game's decoded clips: every clip of the audio manifest, decoded once
// per run (in parallel) and offered two ways: as "Audios" assets of the
// catalogue under "Assets/Audio/<file>", and as the lists of the sound
// registry (letters, the two object sets, named effects and instructions,
// music tracks). The game's own library loads on a background thread
// (LoadSharedInBackground), so that the first frames need none of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/AudioManifest.h"
#include "engine/media/AudioClip.h"

class SoundLoader;

namespace content {

/// The decoded clips of one audio folder.
class AudioLibrary {
public:
    /// Catalogue label of the clips.
    static constexpr std::string_view Label = "Audios";
    /// Identifier prefix of the clips in the catalogue ("Assets/Audio/" + file).
    static constexpr std::string_view IdentifierPrefix = "Assets/Audio/";

    /// One decoded clip and its manifest entry.
    struct Clip {
        AudioManifestEntry entry;
        std::shared_ptr<engine::AudioClip> clip;
    };

    /// Reads <folder>/manifest.json and decodes its clips. A missing or
    /// unreadable manifest gives an empty library with one error line; an
    /// unusable entry or a clip that cannot be decoded is left out with one
    /// error line each.
    static std::shared_ptr<const AudioLibrary> Load(const std::string& folder);
    /// The library of the game's audio folder (<assets>/audio), loaded on
    /// first use (or waited for, when loading in the background) and kept
    /// for the run. Main thread only, like the operations below.
    static std::shared_ptr<const AudioLibrary> Shared();
    /// Starts loading the shared library on a background thread; nothing
    /// when it is loaded or loading.
    static void LoadSharedInBackground();
    /// True when Shared() would return without loading or waiting.
    static bool sharedReady();
    /// Replaces the shared library (tests with clips of their own; null:
    /// the game's folder is loaded again on next use). A background load
    /// still running is waited for and dropped.
    static void SetShared(std::shared_ptr<const AudioLibrary> library);
    /// Registers every clip that the manifest of the game's audio folder
    /// lists in the catalogue as RegisterAssets does, without waiting for
    /// the shared library: each asset takes its clip from it when loaded
    /// (a clip that could not be decoded loads as nothing). Reads only the
    /// manifest; one error line when it cannot.
    static void RegisterSharedAssets();

    /// The clips, in manifest order.
    const std::vector<Clip>& clips() const { return _clips; }
    /// The clip of that name (the first one), or null.
    std::shared_ptr<engine::AudioClip> Find(std::string_view name) const;
    /// The clip of that file (relative to the folder, as in the manifest), or null.
    std::shared_ptr<engine::AudioClip> FindFile(std::string_view file) const;

    /// Registers every clip in the catalogue as an audio-clip asset labelled
    /// "Audios" (identifiers already registered are left as they are).
    void RegisterAssets() const;
    /// Fills the registry's lists: 26 letter names, both object sets by
    /// letter, the effects and instructions by name, and the music tracks by
    /// number. A letter or track without a clip is left empty (null).
    void Fill(SoundLoader& registry) const;

private:
    std::vector<Clip> _clips;
};

}  // namespace content
