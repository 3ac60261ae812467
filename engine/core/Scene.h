// Numbered scenes. Content code registers one builder per scene number; a
// load replaces the open scene with a fresh build of the requested one.
//
// Loads are asynchronous and single-mode: LoadSceneAsync returns at once and
// the load happens at the start of a later frame, in this order:
//   old scene's objects destroyed (objects moved to the persistent scene by
//   DontDestroyOnLoad survive) -> new scene built, its objects awake and
//   enable -> active scene set, activeSceneChanged(previous, next) ->
//   sceneLoaded(next) -> the operation reports done. The new objects start
//   on the following frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

/// A value naming a scene: number and name. Valid while it names a scene
/// that was opened; the name is kept after it closes (for notifications).
struct Scene {
    int buildIndex = -1;
    std::string name;
    uint64_t handle = 0;  ///< unique per opening; 0 for no scene
    /// True when it names an opened scene.
    bool IsValid() const { return handle != 0; }
    /// True while this opening of the scene is the loaded one.
    bool isLoaded() const;
    /// Root objects of this scene, in order (empty once closed).
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

/// How a scene was loaded (only single-mode loads exist).
enum class LoadSceneMode { Single };

/// A platform operation that completes later; routines co_await it.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// True once the operation has finished (successfully or not).
    bool IsDone() const { return _done; }
    /// Progress in [0, 1].
    float progress() const { return _done ? 1.0f : _progress; }
    /// Called once when done (at once if it already is).
    void OnCompleted(std::function<void()> fn);

protected:
    void Finish();
    float _progress = 0;

private:
    bool _done = false;
    std::vector<std::function<void()>> _completed;
};

/// Shared handle to an operation (copyable; co_await-able).
struct AsyncOperationHandle {
    std::shared_ptr<AsyncOperation> op;
    bool IsDone() const { return !op || op->IsDone(); }
};

/// The scene registry and loader.
class SceneManager {
public:
    using Builder = std::function<void()>;
    /// Registers the builder of a scene number (content set-up). The builder
    /// creates the scene's objects with GameObject::Create.
    static void RegisterScene(int buildIndex, std::string name, Builder build);
    /// Removes every registration (tests).
    static void ClearRegistrations();
    /// Number of registered scenes.
    static int sceneCountInBuildSettings();
    /// Name registered for a scene number ("" if none).
    static std::string SceneName(int buildIndex);

    /// Starts loading the scene; the load completes on a later frame.
    static AsyncOperationHandle LoadSceneAsync(int buildIndex);
    /// Loads the scene before the next frame's updates (same order as async).
    static void LoadScene(int buildIndex);

    /// The scene new objects go into.
    static Scene GetActiveScene();

    /// Raised after a scene has been built: (scene, mode).
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    /// Raised when the active scene changes: (previous, next).
    static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
