/*
 * Finds clips in the sound registry and hands them to the services object for playing, fetching
 * both afresh on each call so that no pointer to them is kept here. A failed lookup yields null,
 * which PlayClip answers with false, so lookups and plays chain without checks. Only playing by
 * name can raise the wrong-move event; passing the same clip as a pointer does not.
 */
#include "minigames/shared/GameSounds.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "flow/SoundLoader.h"
#include "minigames/shared/Feedback.h"
#include "minigames/shared/WrongMoves.h"
#include "services/PluginManager.h"

namespace minigames {
namespace {

SoundLoader* Registry() {
    SoundLoader* registry = SoundLoader::Instance();
    if (!registry) engine::Debug::LogError("No sound registry: the clip cannot be found");
    return registry;
}

PluginManager* Facade() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) engine::Debug::LogError("No services object: the clip cannot be played");
    return facade;
}

}  // namespace

std::shared_ptr<engine::AudioClip> NamedClip(const std::string& name) {
    SoundLoader* registry = Registry();
    return registry ? registry->GetAudioClip(name) : nullptr;
}

std::shared_ptr<engine::AudioClip> LetterClip(char letter) {
    SoundLoader* registry = Registry();
    return registry ? registry->GetAlphabetClip(letter) : nullptr;
}

std::shared_ptr<engine::AudioClip> ObjectClip(char letter, int variant) {
    SoundLoader* registry = Registry();
    return registry ? registry->GetObjectClip(letter, variant) : nullptr;
}

bool PlayClip(std::shared_ptr<engine::AudioClip> clip) {
    // Returning before Facade() keeps a failed lookup from adding a second error line about the
    // services object.
    if (!clip) return false;
    PluginManager* facade = Facade();
    if (!facade) return false;
    facade->PlaySound(std::move(clip));
    return true;
}

bool PlayClip(const std::string& name) {
    // Every game answers a wrong move with this clip: the one place to count them.
    if (name == WrongClip) WrongMoveMade().Invoke();
    // The argument is a shared_ptr, so this picks the clip overload and does not recurse.
    return PlayClip(NamedClip(name));
}

bool PlayLetterName(char letter) {
    return PlayClip(LetterClip(letter));
}

bool PlayObjectName(char letter, int variant) {
    return PlayClip(ObjectClip(letter, variant));
}

int PlayInQueue(std::vector<std::shared_ptr<engine::AudioClip>> clips) {
    // Nulls go first, so a list of nothing but nulls counts as empty and returns 0 without asking
    // for the services object.
    clips.erase(std::remove(clips.begin(), clips.end(), nullptr), clips.end());
    if (clips.empty()) return 0;
    PluginManager* facade = Facade();
    if (!facade) return 0;
    // Counted before the move below empties the list.
    const int count = static_cast<int>(clips.size());
    facade->PlayInQueue(
        std::make_shared<std::vector<std::shared_ptr<engine::AudioClip>>>(std::move(clips)));
    return count;
}

}  // namespace minigames
