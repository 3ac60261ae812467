/*
 * Keeps the game's objects in a table of slots addressed by index and generation, and builds,
 * searches, activates, clones and destroys the object trees on top of it. ObjectStore owns each
 * GameObject and a GameObject owns its components, while scenes and transforms point at them. Refs
 * resolve through the table and come back null once destruction of the target has been requested.
 * Activity flows from parent to child through RefreshActive, which hands components to Lifecycle,
 * as the destroy functions do with objects. A clone is built as an inactive template, has its refs
 * re-pointed, and only then joins a scene.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/ChangeStamp.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/detail/ObjectStore.h"

namespace engine {

// ---------------------------------------------------------------- object table

std::vector<ObjectStore::Slot>& ObjectStore::Slots() {
    // Keeping slot 0 empty lets index 0 stand for no object: Remove and RemapForClone both turn
    // such an id away before looking anything up.
    static std::vector<Slot> slots(1);  // slot 0 is never used
    return slots;
}

// Reuses the slot freed last, or grows the table when none is free. The id carries the slot's
// current generation, so if slot 3 was freed at generation 1, the next object there gets {3, 2}
// and the old {3, 1} no longer matches.
ObjectId ObjectStore::Add(std::unique_ptr<GameObject> object) {
    auto& slots = Slots();
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    // The reference is taken only after the table has grown, because emplace_back may move every
    // slot.
    Slot& s = slots[index];
    ObjectId id{index, s.generation};
    object->_id = id;
    s.object = std::move(object);
    ++_count;
    ChangeStamp::Advance();
    return id;
}

// Does nothing for index 0, an index past the table, a stale generation or an empty slot, so
// removing the same id twice is harmless.
void ObjectStore::Remove(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (s.generation != id.generation || !s.object) return;
    // The object is moved out and destroyed last, when the slot, free list and count are already
    // settled. Its destructor may therefore add or remove objects; s must not be used after that,
    // since the table may have moved.
    std::unique_ptr<GameObject> dying = std::move(s.object);
    // Generation 0 is skipped when the 32-bit counter wraps.
    if (++s.generation == 0) s.generation = 1;
    _free.push_back(id.index);
    --_count;
    ChangeStamp::Advance();
    dying.reset();
}

// Empties the table but keeps its slots and their generations, so ids handed out earlier do not
// match objects created later. Slots that were already empty had their generation advanced by
// Remove.
void ObjectStore::Clear() {
    auto& slots = Slots();
    for (size_t i = 1; i < slots.size(); ++i) {
        if (slots[i].object) {
            slots[i].object.reset();
            if (++slots[i].generation == 0) slots[i].generation = 1;
        }
    }
    _count = 0;
    _free.clear();
    // Filled from the highest index down because Add takes from the back: with four slots the list
    // is 3, 2, 1 and the next object gets slot 1.
    for (size_t i = slots.size() - 1; i >= 1; --i) _free.push_back(static_cast<uint32_t>(i));
}

// ---------------------------------------------------------------- refs

namespace {
// Set only while InstantiateAt copies components; it points at that call's local map from source
// ids to clone ids. Being per thread, it leaves refs copied on other threads alone.
thread_local const std::unordered_map<uint64_t, ObjectId>* t_remap = nullptr;
// Packs an id into one map key with the index in the high half: index 3, generation 2 gives
// 0x0000000300000002. The cast must come before the shift, or the index would be shifted out of 32
// bits.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
// One counter for Attach and InstantiateAt, so sequence numbers follow creation order across all
// objects.
uint64_t g_componentSequence = 0;

std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

namespace detail {
// An object waiting in the destroy queue still sits in the table, yet resolves to null here from
// the moment its destruction is requested.
GameObject* ResolveObject(ObjectId id) {
    GameObject* go = ObjectStore::Get(id);
    return go && !go->isDestroyRequested() ? go : nullptr;
}

// The component can be absent while its object lives, and the reverse, so both destroy flags are
// tested.
Component* ResolveComponent(ObjectId id, uint32_t slot) {
    GameObject* go = ResolveObject(id);
    Component* c = go ? go->ComponentAtSlot(slot) : nullptr;
    return c && !c->isDestroyRequested() ? c : nullptr;
}

void AbsentRefDereferenced(const std::type_info& type) {
    ENGINE_CHECK(false, std::string("a Ref<") + DemangledTypeName(type) +
                            "> was dereferenced while its target is absent (destroyed, or its "
                            "destruction requested this frame); test `if (ref)` before using it");
}

// Ids outside the cloned tree are not in the map and come back unchanged, so a clone's ref to an
// outside object still reaches that same object.
ObjectId RemapForClone(ObjectId id) {
    if (!t_remap || id.index == 0) return id;
    auto it = t_remap->find(Key(id));
    return it == t_remap->end() ? id : it->second;
}

ObjectId ObjectIdOf(const GameObject* go) {
    return go ? go->id() : ObjectId{};
}

// For a null component *slot is left untouched, so the caller must have given it a value
// beforehand.
ObjectId ObjectIdOfComponent(const Component* c, uint32_t* slot) {
    if (!c) return {};
    *slot = c->slot();
    return ObjectIdOf(&c->gameObject());
}
}  // namespace detail

// ---------------------------------------------------------------- layers

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = LayerNames();
    // Unnamed layers are skipped, so looking up an empty name gives -1 rather than the first
    // unnamed layer.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string();
}

void LayerMask::SetLayerName(int layer, std::string name) {
    ENGINE_CHECK(layer >= 0 && layer < 32, "LayerMask::SetLayerName(" + std::to_string(layer) +
                                               ", \"" + name + "\"): layers are 0-31");
    LayerNames()[layer] = std::move(name);
}

// Unknown names add no bit. With the default names, "Default" and "UI" give 1 | 32 = 33.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---------------------------------------------------------------- objects

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

void GameObject::SetLayer(int layer) {
    ENGINE_CHECK(layer >= 0 && layer < 32,
                 "GameObject::SetLayer(" + std::to_string(layer) + ") on '" + _name +
                     "': layers are 0-31; a name from LayerMask::NameToLayer gives -1 when "
                     "unknown, define it with LayerMask::SetLayerName first");
    _layer = layer;
}
GameObject::~GameObject() = default;

// A child takes its template state, scene and activity from the parent, so anything created under
// a template is a template too and stays inactive. Without a parent the object becomes a root of
// the active scene.
GameObject& GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    ObjectStore::Add(std::move(owned));
    if (parent) {
        GameObject& p = parent->gameObject();
        go->_isTemplate = p._isTemplate;
        go->_scene = p._scene;
        go->_transform._parent = parent;
        parent->_children.push_back(&go->_transform);
        go->_activeInHierarchy = !go->_isTemplate && p._activeInHierarchy;
    } else {
        SceneData* s = scenes::Active();
        go->_scene = s;
        s->roots.push_back(go);
        go->_activeInHierarchy = true;
    }
    return *go;
}

GameObject& GameObject::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    ObjectStore::Add(std::move(owned));
    go->_isTemplate = true;
    go->_activeInHierarchy = false;
    return *go;
}

// Takes ownership of the component. Its slot is its position in _components, which refs use to
// find it, so entries must not be shifted. On an active object it is activated before this
// returns, which is why owner, slot and sequence are set first.
void GameObject::Attach(Component* c) {
    c->_gameObject = this;
    c->_slot = static_cast<uint32_t>(_components.size());
    c->_sequence = ++g_componentSequence;
    _components.emplace_back(c);
    ChangeStamp::Advance();
    if (_activeInHierarchy) Lifecycle::Activate(c);
}

// Returns a snapshot, so callers may run code that adds components while they loop over it.
std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    out.reserve(_components.size());
    if (_destroyRequested) return out;
    for (const auto& c : _components)
        if (c && !c->_destroyRequested) out.push_back(c.get());
    return out;
}

bool GameObject::SendMessage(std::string_view operation) {
    bool handled = false;
    for (Component* c : components()) {
        // Checked again because an earlier handler in this loop may have requested this
        // component's destruction.
        if (c->_destroyRequested) continue;
        // HandleMessage stands left of the || so that it runs even when an earlier component has
        // already handled the message.
        Lifecycle::Guard(c, "message", [&] { handled = c->HandleMessage(operation) || handled; });
    }
    return handled;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    ChangeStamp::Advance();
    // A template only records the flag; InstantiateAt copies it to clones, where it takes effect.
    if (_isTemplate) return;
    bool parentActive =
        _transform._parent ? _transform._parent->gameObject()._activeInHierarchy : true;
    RefreshActive(parentActive);
}

// Lifecycle is called only when the effective state changes, so a repeated call with the same
// input is quiet. An object is active when its parent and its own flag both are: under an inactive
// parent, SetActive(true) changes nothing until the parent is activated.
void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf && !_isTemplate;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        // Snapshot: callbacks may add components.
        std::vector<Component*> comps;
        for (auto& c : _components)
            if (c) comps.push_back(c.get());
        for (Component* c : comps) {
            if (now)
                Lifecycle::Activate(c);
            else
                Lifecycle::Deactivate(c);
        }
    }
    // The child list is copied because callbacks may change it. The member is read anew for each
    // child, so if a callback switches this object off midway, the later children see that.
    for (Transform* ch : std::vector<Transform*>(_transform._children))
        ch->gameObject().RefreshActive(_activeInHierarchy);
}

std::vector<GameObject*> GameObject::LoadedRoots() {
    std::vector<GameObject*> out;
    for (SceneData* s : scenes::Loaded()) out.insert(out.end(), s->roots.begin(), s->roots.end());
    return out;
}

// Searches depth first, parents before children, and returns the first match. An inactive object
// hides its whole subtree, and templates are not found because they are in no scene's root list.
GameObject* GameObject::Find(std::string_view name) {
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* g) -> GameObject* {
        if (!g->_activeInHierarchy) return nullptr;
        if (g->_name == name) return g;
        for (Transform* ch : g->_transform._children)
            if (GameObject* r = walk(&ch->gameObject())) return r;
        return nullptr;
    };
    for (GameObject* root : LoadedRoots())
        if (GameObject* r = walk(root)) return r;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->_activeInHierarchy) return;
        if (g->_tag == tag) out.push_back(g);
        for (Transform* ch : g->_transform._children) walk(&ch->gameObject());
    };
    for (GameObject* root : LoadedRoots()) walk(root);
    return out;
}

// ---------------------------------------------------------------- instantiate

namespace {

// Copies the tree without components, parents before children. A null parent makes the root a
// template, and Create passes that state down. The copy is not linked under its destination yet,
// so cloning an object into its own subtree does not walk into the copy.
GameObject& CloneObjects(const GameObject& src, std::unordered_map<uint64_t, ObjectId>& map,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs,
                         Transform* parent) {
    GameObject& copy =
        parent ? GameObject::Create(src.name(), parent) : GameObject::CreateTemplate(src.name());
    copy.SetTag(src.tag());
    copy.SetLayer(src.layer());
    map[Key(src.id())] = copy.id();
    pairs.emplace_back(&src, &copy);
    Transform& t = copy.transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalEulerAngles(src.transform().localEulerAngles());
    t.SetLocalScale(src.transform().localScale());
    for (Transform* ch : src.transform().children()) CloneObjects(ch->gameObject(), map, pairs, &t);
    return copy;
}

}  // namespace

GameObject& InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                          float rotationZ) {
    // Phase 1: the object tree, held as a template until it is complete so
    // that nothing awakes before every ref can be re-pointed.
    std::unordered_map<uint64_t, ObjectId> map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject& root = CloneObjects(original, map, pairs, nullptr);
    // The clone's root is told apart from its template by name; children keep theirs.
    root.SetName(original.name() + "(Clone)");

    // Phase 2: components, copied with refs into the source re-pointed.
    t_remap = &map;
    // Runs only after the whole tree exists, since a component may refer to an object that comes
    // later in it.
    try {
        for (auto& [src, dst] : pairs) {
            for (const auto& c : src->_components) {
                Component* copy = c ? c->Clone() : nullptr;
                if (copy) {
                    copy->_gameObject = dst;
                    copy->_slot = static_cast<uint32_t>(dst->_components.size());
                    copy->_sequence = ++g_componentSequence;
                    // The source may already have awoken and started; the copy has to go through
                    // its own lifecycle from the beginning.
                    copy->_awoken = copy->_started = copy->_enabledCalled = false;
                    copy->_destroyRequested = copy->_inUpdateList = false;
                }
                // An empty slot is copied as an empty slot. Remapping changes only a ref's object
                // id, so each component must keep the slot number it had in the source.
                dst->_components.emplace_back(copy);
            }
        }
    } catch (...) {
        // The map dies with this call, so the pointer must be cleared on the way out or later
        // lookups would read freed memory.
        t_remap = nullptr;
        throw;
    }
    t_remap = nullptr;
    for (auto& [src, dst] : pairs) dst->_activeSelf = src->_activeSelf;

    // Phase 3: place the clone in the scene and bring it to life.
    std::vector<GameObject*> tree;
    tree.reserve(pairs.size());
    for (auto& p : pairs) tree.push_back(p.second);
    Scene* scene = parent ? parent->gameObject()._scene : scenes::Active();
    // Cloning under a template parent yields another part of that template: it belongs to no scene
    // and nothing awakes.
    bool intoTemplate = parent && parent->gameObject()._isTemplate;
    for (GameObject* g : tree) {
        g->_isTemplate = intoTemplate;
        g->_scene = intoTemplate ? nullptr : scene;
    }
    if (parent) {
        root._transform._parent = parent;
        parent->_children.push_back(&root._transform);
        root._transform.Touch();
    } else {
        static_cast<SceneData*>(scene)->roots.push_back(&root);
    }
    // Only the root is posed, with its x and y angles set to 0; children keep their copied local
    // transforms. Without a position the root keeps the original's local pose and rotationZ is
    // ignored.
    if (position) {
        root._transform.SetPosition(*position);
        root._transform.SetEulerAngles({0, 0, rotationZ});
    }
    if (!intoTemplate) {
        bool parentActive = parent ? parent->gameObject()._activeInHierarchy : true;
        root._activeInHierarchy = false;
        // RefreshActive walks pre-order: each object's components awake and
        // enable before its children's.
        for (GameObject* g : tree) g->_activeInHierarchy = false;
        // Since RefreshActive acts only on a change, starting from false makes it activate each
        // object that should be active. Under an inactive parent nothing awakes until that parent
        // is activated.
        root.RefreshActive(parentActive);
    }
    return root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, 0);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, float rotationZ,
                        Transform* parent) {
    // Placed before it awakes, as a clone created at that pose would be.
    return InstantiateAt(original, parent, &position, rotationZ);
}

// ---------------------------------------------------------------- destroy

void Destroy(GameObject* object) {
    if (!object) return;
    Lifecycle::QueueDestroy(object, -1);
}
void Destroy(GameObject& object) {
    Destroy(&object);
}
void Destroy(GameObject* object, float seconds) {
    if (!object) return;
    // The deadline is an absolute clock time: 2.5 seconds requested at 10.0 gives 12.5.
    Lifecycle::QueueDestroy(object, Time::timeAsDouble() + seconds);
}
void Destroy(Component* component) {
    if (component) Lifecycle::QueueDestroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Engine::Tick sets this flag only around the modules' FixedStep, so a call from FixedUpdate
    // still destroys at once.
    if (Lifecycle::inModuleStep) {
        // Freeing now would pull bodies out from under the physics step that
        // is delivering this callback.
        Debug::LogError("DestroyImmediate('" + object->name() +
                        "') during a physics callback is refused: use Destroy(), which takes "
                        "effect at the end of the frame; destroying it then");
        Lifecycle::QueueDestroy(object, -1);
        return;
    }
    Lifecycle::DestroyNow(object);
}

// Works on the whole tree: passing a child moves its root and everything below it. Templates are
// left alone.
void DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root().gameObject();
    if (root->_isTemplate) return;
    SceneData* from = static_cast<SceneData*>(root->_scene);
    SceneData* to = scenes::Persistent();
    // Without this return a second call would remove the root and append it again, changing the
    // root order.
    if (from == to) return;
    if (from) std::erase(from->roots, root);
    to->roots.push_back(root);
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->_scene = to;
        for (Transform* ch : g->_transform.children()) mark(&ch->gameObject());
    };
    // Every object stores its own scene pointer, so the descendants must be updated along with the
    // root.
    mark(root);
}

}  // namespace engine
