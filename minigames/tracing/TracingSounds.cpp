/*
 * All playback ends in the PlayClip overload that takes a clip; the name and letter versions fetch
 * theirs from SoundLoader first, so its null check covers them too.
 */
#include "minigames/tracing/TracingSounds.h"

#include "flow/SoundLoader.h"
#include "services/PluginManager.h"

namespace tracing {

void PlayClip(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) return;
    if (PluginManager* facade = PluginManager::Instance()) facade->PlaySound(std::move(clip));
}

void PlayClip(const std::string& name) {
    if (SoundLoader* sounds = SoundLoader::Instance()) PlayClip(sounds->GetAudioClip(name));
}

void PlayLetterName(char letter) {
    if (SoundLoader* sounds = SoundLoader::Instance()) PlayClip(sounds->GetAlphabetClip(letter));
}

}  // namespace tracing
