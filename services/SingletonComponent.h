// Base of a component type that must be unique in the run.
//
//     class MoreAppsHandler final : public SingletonComponent<MoreAppsHandler> { ... };
//     MoreAppsHandler* h = MoreAppsHandler::Instance();
//
// Instance() returns the cached live T; without one it searches the loaded
// scenes for an active T and caches it, and failing that creates an object
// named after T's full type name with a T on it. The created object is not
// marked to survive scene loads. The cache empties when its T is destroyed.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Gives T a static Instance(); T derives as `class T final : public SingletonComponent<T>`.
template <class T>
class SingletonComponent : public engine::ComponentOf<T> {
public:
    /// The unique T: the cached one, one found in the loaded scenes, or a new one.
    static T* Instance() {
        if (T* cached = Cached()) return cached;
        if (T* found = engine::GameObject::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        engine::GameObject& go = engine::GameObject::Create(engine::Assets::TypeName<T>());
        T& made = go.AddComponent<T>();
        _instance = &made;
        return &made;
    }
    /// The cached T without searching or creating (null when none).
    static T* Cached() {
        T* t = _instance.get();
        if (t && t->isDestroyRequested()) return nullptr;
        return t;
    }

    /// Clears the cache when it names this component. A T that overrides
    /// OnDestroy calls SingletonComponent<T>::OnDestroy() from its own.
    void OnDestroy() override {
        if (_instance.get() == static_cast<T*>(this)) _instance.Reset();
    }

protected:
    SingletonComponent() = default;
    SingletonComponent(const SingletonComponent& o) : engine::ComponentOf<T>(o) {}

private:
    static inline engine::Ref<T> _instance;
};
