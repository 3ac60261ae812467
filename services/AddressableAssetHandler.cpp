/*
 * Builds an index from asset type to catalogue locations in a routine that the constructor starts,
 * while LocationsOf answers from whatever has been indexed so far.
 */
#include "services/AddressableAssetHandler.h"

AddressableAssetHandler::AddressableAssetHandler(AssetLabelTable labels,
                                                 engine::Component& routineOwner) {
    routineOwner.StartRoutine(FillIndex(_index, std::move(labels)));
}

const std::vector<engine::ResourceLocation>* AddressableAssetHandler::LocationsOf(
    std::type_index type) const {
    // Null means the type is not indexed, unlike an empty list. Map entries stay in place, so the
    // pointer survives the adding of other types.
    auto it = _index->locations.find(type);
    return it == _index->locations.end() ? nullptr : &it->second;
}

// Both parameters are taken by value so that they live in the coroutine frame after the
// constructor has returned.
engine::Routine AddressableAssetHandler::FillIndex(std::shared_ptr<Index> index,
                                                   AssetLabelTable labels) {
    for (const AssetLabel& entry : labels) {
        engine::AssetHandle<std::vector<engine::ResourceLocation>> request =
            engine::Assets::LoadResourceLocationsAsync(entry.label, entry.type);
        co_await request;
        std::shared_ptr<std::vector<engine::ResourceLocation>> found = request.Result();
        // The first failure ends the fill: types indexed before it stay usable, and complete
        // remains false.
        if (!found) {
            index->failed = true;
            Log::PrintError("Unable to index the label " + entry.label + ": " +
                            (request.Error().empty() ? "no result" : request.Error()));
            co_return;
        }
        // The index is keyed by type: a later label of the same type replaces it.
        index->locations[entry.type] = *found;
    }
    index->complete = true;
}
