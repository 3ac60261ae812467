#include "content/audio/SoundRegistry.h"

#include "engine/core/GameObject.h"
#include "flow/SoundLoader.h"

namespace content {

engine::GameObject& BuildSoundRegistry(std::shared_ptr<const AudioLibrary> library) {
    if (SoundLoader* live = SoundLoader::Instance()) return live->gameObject();
    engine::GameObject& go = engine::GameObject::Create(SoundRegistryObjectName);
    SoundLoader& registry = go.AddComponent<SoundLoader>();
    engine::DontDestroyOnLoad(go);
    // A library given, or the shared one set or loaded already, fills it now.
    if (!library && AudioLibrary::sharedReady()) library = AudioLibrary::Shared();
    if (library) {
        library->RegisterAssets();
        library->Fill(registry);
        return go;
    }
    // The game's clips load in the background: the catalogue has them from
    // the manifest at once, the registry's lists once they are decoded.
    AudioLibrary::LoadSharedInBackground();
    AudioLibrary::RegisterSharedAssets();
    registry.FillLater([] { return AudioLibrary::sharedReady(); },
                       [](SoundLoader& r) { AudioLibrary::Shared()->Fill(r); });
    return go;
}

}  // namespace content
