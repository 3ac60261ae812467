// The asset catalogue: every loadable asset of the game by identifier (such
// as "Assets/GamePrefabs/Minigames/UpperTappingGame_0.prefab"), asset type and
// labels ("Audios", "Sprites", "SpriteAtlas", "Json", "GamePrefabs"). Content
// code registers each asset with a loader; game code asks for locations by
// label and type and loads them through handles.
//
// Identifiers are keys matched exactly (never by prefix or case-folded).
// Location queries and loads are asynchronous: they complete at the start of
// a later frame, on the main thread. A handle is polled (IsDone) or awaited
// by a routine (co_await handle). An empty handle refers to no load: it is
// done at once and has no result. Loaded assets stay loaded for the run.
//
// Templates (GameObject trees) may be registered as piecewise builds
// (TemplateBuild): their load runs the build in pieces within a budget of
// time per frame, one build at a time in the order asked, and completes when
// the build ends. The default budget is unlimited: every build ends in the
// frame it starts, as a plain loader would; a budget (the game's
// --build-budget) spreads a build over frames.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/TemplateBuild.h"

namespace engine {

class GameObject;

/// Where one asset can be loaded from. Its text form is its identifier.
struct ResourceLocation {
    std::string primaryKey;
    std::type_index type = typeid(void);
    std::vector<std::string> labels;
    /// The identifier.
    const std::string& ToString() const { return primaryKey; }
};

namespace detail {
/// Shared state of one load.
struct LoadState {
    bool done = false;
    bool failed = false;
    std::string error;
    std::shared_ptr<void> result;
};
std::string DemangledTypeName(const std::type_info& t);
}  // namespace detail

/// Handle to an asynchronous load whose result is a T. Copies share the load.
template <class T>
class AssetHandle {
public:
    /// The empty handle: done at once, no result.
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::LoadState> s) : _s(std::move(s)) {}
    /// True when the handle refers to a load.
    bool IsValid() const { return static_cast<bool>(_s); }
    /// True once the load has finished (always for an empty handle).
    bool IsDone() const { return !_s || _s->done; }
    /// True when done without error and with a result.
    bool Succeeded() const { return _s && _s->done && !_s->failed && _s->result; }
    /// The loaded asset, or null (not done, failed, or empty handle).
    std::shared_ptr<T> Result() const {
        return Succeeded() ? std::static_pointer_cast<T>(_s->result) : nullptr;
    }
    /// The error text of a failed load.
    std::string Error() const { return _s ? _s->error : std::string(); }

private:
    std::shared_ptr<detail::LoadState> _s;
};

/// The catalogue and loader. Main thread only.
class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>()>;

    /// Registers an asset of type T under an identifier with its labels; the
    /// loader runs once, on the first load.
    template <class T>
    static void Register(std::string identifier, std::vector<std::string> labels,
                         std::function<std::shared_ptr<T>()> load) {
        RegisterErased(std::move(identifier), typeid(T), std::move(labels),
                       [load = std::move(load)]() -> std::shared_ptr<void> { return load(); });
    }
    /// Registers a template (type GameObject) made by a piecewise build on
    /// its first load; the build returns the same template on later calls.
    static void RegisterBuild(std::string identifier, std::vector<std::string> labels,
                              std::function<TemplateBuild()> build);
    /// Runs a template build within the frames' build budget, after the
    /// builds asked for before it; it starts at once (in this call) when none
    /// is waiting. The handle is done when the build has ended.
    static AssetHandle<GameObject> BuildAsync(TemplateBuild build);
    /// Seconds of template building per frame (at least one piece of a
    /// build runs per frame); infinity, the default, ends every build in the
    /// frame it starts.
    static void SetBuildBudget(double seconds);
    /// The build budget, seconds per frame.
    static double BuildBudget();
    /// True while a template build is waiting or running.
    static bool IsBuilding();
    /// Every registered location carrying the label and of the type, in
    /// registration order; completes on a later frame.
    static AssetHandle<std::vector<ResourceLocation>> LoadResourceLocationsAsync(
        const std::string& label, std::type_index type);
    /// Loads one asset as T; completes on a later frame.
    template <class T>
    static AssetHandle<T> LoadAssetAsync(const ResourceLocation& location) {
        return AssetHandle<T>(LoadErased(location, typeid(T)));
    }
    /// Loads several assets as one load; the result lists them in order.
    template <class T>
    static AssetHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        std::vector<ResourceLocation> locations) {
        auto state = std::make_shared<detail::LoadState>();
        auto results = std::make_shared<std::vector<std::shared_ptr<T>>>();
        std::vector<std::shared_ptr<detail::LoadState>> parts;
        for (auto& l : locations) parts.push_back(LoadErased(l, typeid(T)));
        Defer([state, results, parts] {
            for (auto& p : parts) {
                if (p->failed || !p->result) {
                    state->failed = true;
                    state->error = p->error;
                    results->push_back(nullptr);
                } else {
                    results->push_back(std::static_pointer_cast<T>(p->result));
                }
            }
            state->result = results;
            state->done = true;
        });
        return AssetHandle<std::vector<std::shared_ptr<T>>>(state);
    }
    /// Loads by identifier (tests, content); an unknown one fails.
    template <class T>
    static AssetHandle<T> LoadAssetAsync(const std::string& identifier) {
        ResourceLocation l{identifier, typeid(T), {}};
        return AssetHandle<T>(LoadErased(l, typeid(T)));
    }
    /// Readable full name of a type ("engine::AudioClip").
    template <class T>
    static std::string TypeName() {
        return detail::DemangledTypeName(typeid(T));
    }

    /// True when an identifier is registered. Keys match exactly, whole and
    /// case-sensitive: "SortingGame_1" never answers for "SortingGame_10".
    static bool Contains(const std::string& identifier);
    /// The identifiers of every registered asset under a folder of the built-in
    /// resources ("Assets/Colouring/Levels/"; a missing final "/" is implied),
    /// sub-folders included, each once, in natural order: runs of digits
    /// compare by value, so "Level_2" comes before "Level_10". Synchronous:
    /// it reads the catalogue, it loads nothing.
    static std::vector<std::string> IdentifiersUnder(std::string_view folder);
    /// Completes pending queries and loads (the engine, once per frame).
    static void ProcessPending();
    /// Forgets loaded assets (shutdown; templates die with the engine).
    static void ReleaseLoaded();
    /// Forgets every registration (tests).
    static void ClearCatalogue();

private:
    static void RegisterErased(std::string identifier, std::type_index type,
                               std::vector<std::string> labels, Loader load);
    static std::shared_ptr<detail::LoadState> LoadErased(const ResourceLocation& location,
                                                         std::type_index type);
    static void Defer(std::function<void()> job);
};

}  // namespace engine
