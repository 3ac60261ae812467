/*
 * Builds the long-lived sound registry object, or returns the live one and ignores the library
 * passed in. The clips are registered as assets first, then the component is added and filled.
 */
#include "content/audio/SoundRegistry.h"

#include "engine/core/GameObject.h"
#include "flow/SoundLoader.h"

namespace content {

engine::GameObject& BuildSoundRegistry(std::shared_ptr<const AudioLibrary> library) {
    if (SoundLoader* live = SoundLoader::Instance()) return live->gameObject();
    if (!library) library = AudioLibrary::Shared();
    library->RegisterAssets();
    engine::GameObject& go = engine::GameObject::Create(SoundRegistryObjectName);
    SoundLoader& registry = go.AddComponent<SoundLoader>();
    library->Fill(registry);
    engine::DontDestroyOnLoad(go);
    return go;
}

}  // namespace content
