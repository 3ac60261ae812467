/*
 * Waits for the asset index, starts a load for each shared clip the catalogue lists, then awaits
 * the loads in turn and enters the clips that arrived in the facade's table.
 */
#include "content/services/CommonSoundsLoader.h"

#include <string>
#include <vector>

#include "content/services/ServicesObject.h"
#include "engine/media/AudioClip.h"
#include "services/PluginManager.h"

namespace content {

void CommonSoundsLoader::Start() {
    StartRoutine(LoadSounds());
}

engine::Routine CommonSoundsLoader::LoadSounds() {
    // The wait also ends when the facade is gone or the index has failed; a facade without a
    // loader keeps it going.
    co_await engine::WaitUntil([] {
        PluginManager* facade = PluginManager::Instance();
        AddressableAssetHandler* loader = facade ? facade->addressableAssetHandler() : nullptr;
        return !facade || (loader && (loader->IsIndexComplete() || loader->HasIndexFailed()));
    });
    PluginManager* facade = PluginManager::Instance();
    if (!facade || !facade->addressableAssetHandler()) co_return;
    const auto* clips = facade->addressableAssetHandler()->LocationsOf(typeid(engine::AudioClip));
    if (!clips) co_return;

    struct Pending {
        CommonSound sound;
        engine::AssetHandle<engine::AudioClip> load;
    };
    // All loads are started before the first is awaited, so none has to wait for another to begin.
    std::vector<Pending> pending;
    for (size_t i = 0; i < CommonSoundClipNames.size(); ++i) {
        const std::string name(CommonSoundClipNames[i]);
        bool catalogued = false;
        for (const engine::ResourceLocation& location : *clips)
            catalogued |= location.ToString().find(name) != std::string::npos;
        if (catalogued)
            pending.push_back(
                {static_cast<CommonSound>(i), facade->LoadAsset<engine::AudioClip>(name)});
    }
    for (Pending& p : pending) {
        co_await p.load;
        // The facade may have gone during the await, so it is looked up again before its table is
        // touched.
        PluginManager* live = PluginManager::Instance();
        if (!live) co_return;
        if (std::shared_ptr<engine::AudioClip> clip = p.load.Result())
            live->commonSounds.push_back({p.sound, std::move(clip)});
    }
}

}  // namespace content
