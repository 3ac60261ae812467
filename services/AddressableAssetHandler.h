// Assets loaded by a short key ("TracingGame_0", "Category.json") on top of
// the engine's asset catalogue.
//
// At creation the handler asks the catalogue, one label of its table at a
// time and in the table's order, for the locations of every asset carrying
// the label with the label's asset type, and indexes them by type. A load
// names a type and a key and takes the first location of that type whose
// identifier contains the key (exact, case-sensitive substring). Requests
// for a type whose label has not arrived yet fail; they are not queued.
// Loaded assets stay loaded for the run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/Log.h"

/// One label of the loader's table and the asset type its assets are loaded as.
struct AssetLabel {
    /// The catalogue label ("Audios", "GamePrefabs", ...).
    std::string label;
    /// The type its locations are asked for and indexed under.
    std::type_index type;
};

/// The label table, in the order the index is filled.
using AssetLabelTable = std::vector<AssetLabel>;

/// The key-to-asset loader. A plain object owned by the facade for the run.
class AddressableAssetHandler {
public:
    /// Creates the empty index and starts filling it at once, as a routine
    /// owned by `routineOwner` (the facade); returns before the fill is done.
    AddressableAssetHandler(AssetLabelTable labels, engine::Component& routineOwner);
    AddressableAssetHandler(const AddressableAssetHandler&) = delete;
    AddressableAssetHandler& operator=(const AddressableAssetHandler&) = delete;

    /// Loads the one asset of type T whose location contains the key. Logs
    /// "No label found: <type>" or "No asset found: <key>" and returns an
    /// empty handle (done at once, no result) when there is none.
    template <class T>
    engine::AssetHandle<T> Load(const std::string& assetName) const {
        const std::vector<engine::ResourceLocation>* locations = LocationsOf(typeid(T));
        if (!locations) {
            Log::PrintError("No label found: " + engine::Assets::TypeName<T>());
            return {};
        }
        for (const engine::ResourceLocation& location : *locations) {
            if (location.ToString().find(assetName) == std::string::npos) continue;
            Log::Print("Loading asset: " + location.ToString());
            return engine::Assets::LoadAssetAsync<T>(location);
        }
        Log::PrintError("No asset found: " + assetName);
        return {};
    }

    /// Loads, as one load, every asset of type T whose location contains any
    /// of the keys: key by key, in location order (a location matching two
    /// keys is loaded twice). Logs "No label found: <type>" and returns an
    /// empty handle when the type is not indexed.
    template <class T>
    engine::AssetHandle<std::vector<std::shared_ptr<T>>> Load(
        const std::vector<std::string>& assetNames) const {
        const std::vector<engine::ResourceLocation>* locations = LocationsOf(typeid(T));
        if (!locations) {
            Log::PrintError("No label found: " + engine::Assets::TypeName<T>());
            return {};
        }
        std::vector<engine::ResourceLocation> matched;
        for (const std::string& key : assetNames)
            for (const engine::ResourceLocation& location : *locations)
                if (location.ToString().find(key) != std::string::npos) matched.push_back(location);
        return engine::Assets::LoadAssetsAsync<T>(std::move(matched));
    }

    /// The indexed locations of a type, in catalogue order (null when not indexed).
    const std::vector<engine::ResourceLocation>* LocationsOf(std::type_index type) const;
    /// True once every label of the table has been indexed.
    bool IsIndexComplete() const { return _index->complete; }
    /// True once a label could not be indexed (the fill stopped there).
    bool HasIndexFailed() const { return _index->failed; }

private:
    struct Index {
        std::map<std::type_index, std::vector<engine::ResourceLocation>> locations;
        bool complete = false;
        bool failed = false;
    };
    static engine::Routine FillIndex(std::shared_ptr<Index> index, AssetLabelTable labels);

    // Shared with the fill routine, which may still be suspended when the
    // handler goes away.
    std::shared_ptr<Index> _index = std::make_shared<Index>();
};
