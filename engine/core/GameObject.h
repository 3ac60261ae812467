// Scene objects. A GameObject has a name, a tag, a layer (0-31), an active
// flag, a Transform and an ordered list of components.
//
// Ownership: every object belongs to a scene (or to the template store, for
// object templates that belong to no scene). The scene owns its root
// objects; an object owns its children and its components; destroying an
// object destroys its children and components at the end of the frame.
// Game code keeps Ref<GameObject>, never raw pointers across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

struct Scene;

/// Named layers of the project (index 0-31). Unknown names give -1.
class LayerMask {
public:
    /// The index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" when unnamed.
    static std::string LayerToName(int layer);
    /// Defines or renames a layer (content set-up).
    static void SetLayerName(int layer, std::string name);
    /// A mask with the named layers' bits set.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

/// A scene object. Create with GameObject::Create or Instantiate; destroy with Destroy.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Creates an empty object at the root of the active scene (or under parent).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Creates an object template: it belongs to no scene, never updates, and
    /// is meant to be cloned with Instantiate. Children created under it are
    /// templates too.
    static GameObject& CreateTemplate(std::string name);

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    /// True when the object carries the tag.
    bool CompareTag(std::string_view t) const { return _tag == t; }
    /// The layer, 0-31.
    int layer() const { return _layer; }
    /// Sets the layer; a value outside 0-31 fails an ENGINE_CHECK.
    void SetLayer(int layer);

    /// The object's own active switch.
    bool activeSelf() const { return _activeSelf; }
    /// True when the object and all its ancestors are active (and it is in a scene).
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Activates or deactivates the object; runs OnEnable/OnDisable below it.
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    /// Identity used by refs.
    ObjectId id() const { return _id; }
    /// The scene this object lives in (null for templates).
    Scene* scene() const { return _scene; }
    /// True for object templates and their children.
    bool isTemplate() const { return _isTemplate; }
    /// True once Destroy has been requested (destruction happens at frame end).
    bool isDestroyRequested() const { return _destroyRequested; }

    /// Adds a component of type T constructed from args; it awakes at once on an active object.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        T* c = new T(std::forward<A>(args)...);
        Attach(c);
        return *c;
    }
    /// The first component of type T (or derived), or null. Components whose
    /// destruction was requested are skipped, and an object whose destruction
    /// was requested has none: the same answer a Ref gives (see Ref.h).
    template <class T>
    T* GetComponent() const {
        if (_destroyRequested) return nullptr;
        if constexpr (FinalComponent<T>()) {
            // No class derives from T: comparing class tags finds it without casts.
            const void* tag = ComponentClassTag<T>();
            for (const auto& c : _components)
                if (c && !c->_destroyRequested && c->ClassTag() == tag)
                    return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (const auto& c : _components)
                if (c && !c->_destroyRequested)
                    if (auto* t = ComponentCast<T>(c.get())) return t;
            return nullptr;
        }
    }
    /// True for a final component class made with ComponentOf<T> (its tag is its own).
    template <class T>
    static constexpr bool FinalComponent() {
        if constexpr (std::is_final_v<T> && requires { typename T::ComponentOfSelf; })
            return std::is_same_v<typename T::ComponentOfSelf, T>;
        else
            return false;
    }
    /// Every component of type T, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if (_destroyRequested) return out;
        for (const auto& c : _components)
            if (c && !c->_destroyRequested)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// The first T on this object or its descendants (pre-order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || _activeInHierarchy || _isTemplate)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : _transform._children) {
            const GameObject& g = ch->gameObject();
            if (!includeInactive && !g._activeSelf) continue;
            if (T* t = g.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// Every T on this object and its descendants (pre-order).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The first T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    /// All components (destroyed ones are skipped).
    std::vector<Component*> components() const;

    /// The live component at a slot, or null (refs use this).
    Component* ComponentAtSlot(uint32_t slot) const {
        if (slot >= _components.size()) return nullptr;
        return _components[slot].get();
    }

    /// Calls HandleMessage(operation) on every component; true if one handled it.
    bool SendMessage(std::string_view operation);

    /// The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);
    /// Every object in the loaded scenes carrying the tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// The first component of type T on an active object in the loaded scenes.
    template <class T>
    static T* FindObjectOfType() {
        for (GameObject* root : LoadedRoots())
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    /// Every T on active objects of the loaded scenes.
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (GameObject* root : LoadedRoots()) root->CollectInChildren<T>(out, false);
        return out;
    }
    /// Root objects of every loaded scene (persistent scene included).
    static std::vector<GameObject*> LoadedRoots();

private:
    friend class Component;
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class ObjectStore;
    template <class T>
    friend class Ref;
    friend GameObject& InstantiateAt(const GameObject&, Transform*, const Vector3*, float);
    friend void DontDestroyOnLoad(GameObject&);
    friend struct Lifecycle;

    explicit GameObject(std::string name);
    void Attach(Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && !_isTemplate) return;
        if (_destroyRequested) return;
        for (const auto& c : _components)
            if (c && !c->_destroyRequested)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* ch : _transform._children)
            ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActive(bool parentActive);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    bool _destroyRequested = false;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;  // slot = index; destroyed slots stay null
    ObjectId _id{};
    Scene* _scene = nullptr;
};

/// Clones a template or live object tree with all its components and
/// re-points every ref into the tree at the clone. The clone lands in the
/// active scene (under parent when given) and awakes at once. The clone's
/// root is named after the original with "(Clone)" appended ("Small_3" gives
/// "Small_3(Clone)"); the objects below it keep their names.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
/// Instantiate at a world position and z rotation (degrees).
GameObject& Instantiate(const GameObject& original, Vector3 position, float rotationZ = 0,
                        Transform* parent = nullptr);
/// Queues the object (with its children) for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(GameObject& object);
/// Queues the object for destruction after `seconds` of game time.
void Destroy(GameObject* object, float seconds);
/// Queues a component for destruction at the end of the frame.
void Destroy(Component* component);
/// Destroys at once (scene unloads, tests). Not during iteration over that
/// object; during a physics callback it is refused with an error and the
/// object is destroyed at the end of the frame instead.
void DestroyImmediate(GameObject* object);
/// Moves a root object (and its children) to the persistent scene that survives loads.
void DontDestroyOnLoad(GameObject& object);

template <class T>
Transform* Ref<T>::TransformOf(GameObject* go) {
    return &go->transform();
}
template <class T>
GameObject* Ref<T>::TransformOwner(Transform* t) {
    return &t->gameObject();
}

}  // namespace engine
