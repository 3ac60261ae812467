// Engine internals: the generation-checked object table, the scene records
// and the per-frame component lists. Game code never includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

/// One opened scene (or the persistent scene) and its root objects.
struct SceneData : Scene {
    std::vector<GameObject*> roots;
    bool persistent = false;
};

/// The object table. Owns every GameObject; refs look objects up here.
class ObjectStore {
public:
    /// Takes ownership of the object and gives it an id.
    static ObjectId Add(std::unique_ptr<GameObject> object);
    /// The live object with this id, or null.
    static GameObject* Get(ObjectId id) {
        if (id.index == 0 || id.index >= Slots().size()) return nullptr;
        Slot& s = Slots()[id.index];
        return s.generation == id.generation ? s.object.get() : nullptr;
    }
    /// Frees the object (its id reads as absent from now on).
    static void Remove(ObjectId id);
    /// Number of live objects.
    static size_t Count() { return _count; }
    /// Frees everything (shutdown).
    static void Clear();

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static inline std::vector<uint32_t> _free;
    static inline size_t _count = 0;
};

/// Scene bookkeeping shared by GameObject.cpp and Scene.cpp.
namespace scenes {
/// The scene new root objects go into (never null after Boot).
SceneData* Active();
/// The scene of objects that survive loads.
SceneData* Persistent();
/// Every scene whose objects are live (active + persistent), for searches.
std::vector<SceneData*> Loaded();
/// Completes pending loads (called by the engine at frame start).
void ProcessPendingLoads();
/// Resets everything (shutdown).
void Reset();
void Boot();
}  // namespace scenes

/// Lifecycle plumbing shared by GameObject.cpp, Component.cpp and Engine.cpp.
/// A friend of Component and GameObject; it is the one place that moves a
/// component through the states of the numbered list in Component.h.
struct Lifecycle {
    /// Runs Awake (if not yet) and OnEnable (if enabled) on an active object's
    /// component, and puts it on the update list.
    static void Activate(Component* c);
    /// Runs OnDisable if OnEnable ran, and stops its routines.
    static void Deactivate(Component* c);
    /// Enables or disables one component (its own switch).
    static void SetEnabled(Component* c, bool on);
    /// Calls fn and reports an exception as one error line naming the component.
    template <class F>
    static void Guard(Component* c, const char* phase, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportError(c, phase, e.what());
        } catch (...) {
            ReportError(c, phase, "unknown error");
        }
    }
    static void ReportError(Component* c, const char* phase, const char* what);
    /// Destroys an object now: OnDisable, OnDestroy, modules notified, freed.
    static void DestroyNow(GameObject* object);
    /// Destroys a component now.
    static void DestroyComponentNow(Component* c);
    /// Queues an object for the end of the frame (atTime < 0) or a later time.
    static void QueueDestroy(GameObject* object, double atTime);
    /// Queues a component for the end of the frame.
    static void QueueDestroy(Component* c);
    /// Runs the queued destructions that are due.
    static void ProcessDestroyQueue();
    /// The frame phases.
    static void RunStartPass();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    /// Forgets every list (shutdown).
    static void Reset();
    /// True while the modules' FixedStep runs (the physics step and its
    /// callbacks): objects may not be freed then.
    static inline bool inModuleStep = false;

private:
    static void Unlist(Component* c);
    static void MarkDestroyRequested(GameObject* g);
};

}  // namespace engine
