/*
 * Keeps one active and one persistent scene, and swaps the active one for a freshly built one on
 * request. A request only queues an operation in g_pending; ProcessPendingLoads later takes the
 * queue and runs PerformLoad on each entry, which finds the builder in the registry, closes the
 * old scene, builds the new one, raises the events and completes the operation. Scene values are
 * copies that find their scene again by handle.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/ObjectStore.h"

namespace engine {
namespace {

struct Registration {
    std::string name;
    SceneManager::Builder build;
};

// A local static is built on first use, so a registration made while other globals are still
// initialising finds the map ready.
std::map<int, Registration>& Registry() {
    static std::map<int, Registration> r;
    return r;
}

class SceneLoadOperation final : public AsyncOperation {
public:
    explicit SceneLoadOperation(int index) : buildIndex(index) { _progress = 0.1f; }
    void Complete() { Finish(); }
    int buildIndex;
};

std::unique_ptr<SceneData> g_active;
std::unique_ptr<SceneData> g_persistent;
std::vector<std::shared_ptr<SceneLoadOperation>> g_pending;
uint64_t g_nextHandle = 0;

Event<Scene, LoadSceneMode> g_sceneLoaded;
Event<Scene, Scene> g_activeSceneChanged;

std::unique_ptr<SceneData> NewScene(int index, std::string name) {
    auto s = std::make_unique<SceneData>();
    s->buildIndex = index;
    s->name = std::move(name);
    // The first handle is 1, as 0 means no scene. The counter is not set back by Reset, so a Scene
    // value kept from a closed scene cannot match a later opening.
    s->handle = ++g_nextHandle;
    return s;
}

void PerformLoad(SceneLoadOperation& op) {
    auto it = Registry().find(op.buildIndex);
    if (it == Registry().end()) {
        Debug::LogError("Scene " + std::to_string(op.buildIndex) +
                        " couldn't be loaded: no scene is registered with that number");
        op.Complete();
        return;
    }
    // Close the open scene: its objects go, persistent ones stay.
    Scene previous = *g_active;
    // A copy, so that a root leaving the scene's list while it is destroyed does not disturb the
    // loop.
    std::vector<GameObject*> roots = g_active->roots;
    for (GameObject* r : roots) DestroyImmediate(r);
    // The closed scene's memory is free now, scattered between blocks still
    // in use; its whole free pages go back.
    ReturnFreeMemory();
    // Opened before the builder runs, so that scenes::Active() already gives the new scene during
    // the build.
    g_active = NewScene(op.buildIndex, it->second.name);
    Scene next = *g_active;
    try {
        // A builder that throws does not stop the load: the events are still raised and the
        // operation still completes.
        it->second.build();
    } catch (const std::exception& e) {
        Debug::LogError("Scene '" + next.name + "' failed to build: " + e.what());
    }
    g_activeSceneChanged.Invoke(previous, next);
    g_sceneLoaded.Invoke(next, LoadSceneMode::Single);
    op.Complete();
}

}  // namespace

bool Scene::isLoaded() const {
    return handle != 0 && ((g_active && g_active->handle == handle) ||
                           (g_persistent && g_persistent->handle == handle));
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    if (g_active && g_active->handle == handle) return g_active->roots;
    if (g_persistent && g_persistent->handle == handle) return g_persistent->roots;
    return {};
}

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    if (_done)
        fn();
    else
        _completed.push_back(std::move(fn));
}

void AsyncOperation::Finish() {
    if (_done) return;
    // Set before the handlers run, so that a handler added by one of them runs at once instead of
    // joining a list already taken.
    _done = true;
    _progress = 1;
    auto callbacks = std::move(_completed);
    for (auto& fn : callbacks) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Operation completion handler failed: ") + e.what());
        }
    }
}

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
    Registry()[buildIndex] = {std::move(name), std::move(build)};
}

void SceneManager::ClearRegistrations() {
    Registry().clear();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Registry().size());
}

std::string SceneManager::SceneName(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}

AsyncOperationHandle SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>(buildIndex);
    // The queue shares ownership, so the load still happens when the caller drops the handle, as
    // LoadScene does.
    g_pending.push_back(op);
    return {op};
}

void SceneManager::LoadScene(int buildIndex) {
    LoadSceneAsync(buildIndex);
}

Scene SceneManager::GetActiveScene() {
    return g_active ? Scene(*g_active) : Scene{};
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return g_sceneLoaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return g_activeSceneChanged;
}

namespace scenes {

SceneData* Active() {
    if (!g_active) Boot();
    return g_active.get();
}

SceneData* Persistent() {
    if (!g_persistent) Boot();
    return g_persistent.get();
}

std::vector<SceneData*> Loaded() {
    std::vector<SceneData*> out;
    if (g_active) out.push_back(g_active.get());
    if (g_persistent) out.push_back(g_persistent.get());
    return out;
}

void ProcessPendingLoads() {
    // Loads requested while these run wait for the next frame.
    auto pending = std::move(g_pending);
    g_pending.clear();
    // Requests run in order: 1 and then 2 in one frame builds scene 1, closes it and ends with
    // scene 2 open.
    for (auto& op : pending) PerformLoad(*op);
}

void Boot() {
    if (!g_active) g_active = NewScene(-1, "");
    if (!g_persistent) {
        g_persistent = NewScene(-2, "DontDestroyOnLoad");
        g_persistent->persistent = true;
    }
}

void Reset() {
    auto destroyAll = [](std::unique_ptr<SceneData>& s) {
        if (!s) return;
        std::vector<GameObject*> roots = s->roots;
        for (GameObject* r : roots) DestroyImmediate(r);
    };
    // Both SceneData outlive the destruction of all the objects, so code that runs during it can
    // still reach its scene.
    destroyAll(g_active);
    destroyAll(g_persistent);
    g_active.reset();
    g_persistent.reset();
    g_pending.clear();
    g_sceneLoaded.Clear();
    g_activeSceneChanged.Clear();
}

}  // namespace scenes
}  // namespace engine
