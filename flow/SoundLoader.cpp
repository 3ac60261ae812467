/*
 * Serves clips from lists that may be filled late, and turns active-scene changes into music
 * changes. Lookups run a fill still to come before they read a list, and so does a change to a
 * named scene. The name dictionary is derived from allSounds on the first frame or at the first
 * lookup, whichever comes first, and is rebuilt when a fill arrives after it. A scene change goes
 * through ChangeBgm to ChangeMusic, which hands the chosen track to the PluginManager instance.
 */
#include "flow/SoundLoader.h"

#include <string>

#include "engine/core/Debug.h"
#include "flow/CategoryManager.h"
#include "flow/SceneNames.h"
#include "services/PluginManager.h"

SoundLoader::SoundLoader(const SoundLoader& other)
    : ComponentOf(other),
      backgroundMusics(other.backgroundMusics),
      alphabetClips(other.alphabetClips),
      objectClips(other.objectClips),
      boatObjectClips(other.boatObjectClips),
      allSounds(other.allSounds),
      _fillReady(other._fillReady),
      _fill(other._fill) {}

SoundLoader* SoundLoader::Instance() {
    // A registry whose destruction was requested already counts as gone, so a new one can take its
    // place in Awake before the old one's OnDestroy has run.
    SoundLoader* s = _instance.get();
    return s && !s->isDestroyRequested() ? s : nullptr;
}

void SoundLoader::Awake() {
    if (!Instance()) _instance = this;
}

void SoundLoader::Start() {
    BuildDictionary();
    engine::SceneManager::activeSceneChanged().Subscribe(
        this, [this](engine::Scene current, engine::Scene next) { ChangeBgm(current, next); });
}

void SoundLoader::Update() {
    // A fill given without a ready function runs on the next frame.
    if (_fill && (!_fillReady || _fillReady())) FillNow();
}

void SoundLoader::FillLater(std::function<bool()> ready, std::function<void(SoundLoader&)> fill) {
    _fillReady = std::move(ready);
    _fill = std::move(fill);
}

void SoundLoader::FillNow() {
    if (!_fill) return;
    // The fill is moved out and both members are cleared before the call, so a lookup made from
    // inside the fill finds nothing pending and does not start it again.
    std::function<void(SoundLoader&)> fill = std::move(_fill);
    _fill = nullptr;
    _fillReady = nullptr;
    fill(*this);
    // A dictionary built before the fill missed its sounds.
    if (_dictionaryBuilt) {
        // BuildDictionary returns at once while the flag is set, and names left in the dictionary
        // would be reported as duplicates, so both are reset first.
        _dictionaryBuilt = false;
        _soundDict.clear();
        BuildDictionary();
    }
}

void SoundLoader::OnDestroy() {
    if (_instance.get() == this) _instance.Reset();
}

void SoundLoader::BuildDictionary() {
    if (_dictionaryBuilt) return;
    _dictionaryBuilt = true;
    for (const SoundInfo& info : allSounds) {
        if (_soundDict.contains(info.name)) {
            engine::Debug::LogError("Duplicate clip name");
            continue;
        }
        _soundDict.emplace(info.name, info.clip);
    }
}

std::shared_ptr<engine::AudioClip> SoundLoader::GetAudioClip(const std::string& clipName) {
    // A game that asks during its own first frame may come before ours.
    FillNow();
    BuildDictionary();
    auto it = _soundDict.find(clipName);
    if (it == _soundDict.end()) {
        // Named, and once per name: a game asks for its clips over and over.
        if (_reportedMissing.insert(clipName).second)
            engine::Debug::LogError("Clip does not exists: \"" + clipName + "\"");
        return nullptr;
    }
    // A known name may carry a null clip; it is returned as it is, without an error line.
    return it->second;
}

int SoundLoader::LetterIndex(char alphabet) {
    if (alphabet >= 'A' && alphabet <= 'Z') return alphabet - 'A';
    // Taken by small letters and by everything else: 'c' gives 2, while '{' gives 26 and '5' gives
    // -44, which LetterEntry rejects.
    return alphabet - 'a';
}

namespace {

std::shared_ptr<engine::AudioClip> LetterEntry(
    const std::vector<std::shared_ptr<engine::AudioClip>>& list, char alphabet, const char* what) {
    int index = SoundLoader::LetterIndex(alphabet);
    if (index < 0 || index >= SoundLoader::LetterCount || index >= static_cast<int>(list.size())) {
        engine::Debug::LogError(std::string("No ") + what + " clip for the character '" +
                                std::string(1, alphabet) + "'");
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundLoader::GetAlphabetClip(char alphabet) {
    FillNow();
    return LetterEntry(alphabetClips, alphabet, "letter");
}

std::shared_ptr<engine::AudioClip> SoundLoader::GetObjectClip(char alphabet, int variant) {
    FillNow();
    if (variant == 1) return LetterEntry(objectClips, alphabet, "object");
    if (variant == 2) return LetterEntry(boatObjectClips, alphabet, "object");
    engine::Debug::LogError("No object clip found");
    return nullptr;
}

int SoundLoader::GameScreenTrack(std::string_view letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return -1;
    static constexpr int Tracks[5] = {0, 1, 2, 3, 5};
    // 'G' is letter 6, and 6 % 5 = 1 gives track 1; 'E' is letter 4 and gives track 5, because
    // track 4 is MenuTrack.
    return Tracks[(letter[0] - 'A') % 5];
}

void SoundLoader::ChangeBgm(const engine::Scene& current, const engine::Scene& next) {
    if (next.name.empty()) return;
    FillNow();
    if (next.name == SceneNames::MainScreen) {
        // Coming from the selection screen the menu track was already chosen, so asking again is
        // left out; from any other scene it is started.
        if (current.name != SceneNames::SelectionScreen) ChangeMusic(MenuTrack);
    } else if (next.name == SceneNames::SelectionScreen) {
        if (current.name != SceneNames::MainScreen) ChangeMusic(MenuTrack);
    } else if (next.name == SceneNames::GameScreen) {
        ChangeGameScreenBgm();
        PreloadLetterClips();
    }
}

void SoundLoader::PreloadLetterClips() {
    // The letter's name and its two words are spoken in every slot: decode
    // them now on the background thread, so their first play costs the main
    // thread nothing.
    const std::string& letter = CategoryManager::SelectedCategory;
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return;
    const auto index = static_cast<size_t>(letter[0] - 'A');
    for (const auto* list : {&alphabetClips, &objectClips, &boatObjectClips})
        if (index < list->size() && (*list)[index]) (*list)[index]->DecodeAhead();
}

void SoundLoader::ChangeGameScreenBgm() {
    int track = GameScreenTrack(CategoryManager::SelectedCategory);
    // ChangeMusic checks only the upper bound, so the -1 for text that is not one capital letter
    // must stop here; the current music then stays.
    if (track >= 0) ChangeMusic(track);
}

void SoundLoader::ChangeMusic(int track) {
    if (track >= static_cast<int>(backgroundMusics.size())) {
        engine::Debug::LogError("No music track " + std::to_string(track) + " in the registry");
        return;
    }
    if (PluginManager* facade = PluginManager::Instance())
        facade->ChangeBgSound(backgroundMusics[static_cast<size_t>(track)]);
}
