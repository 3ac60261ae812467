// The component lifecycle: activation, the frame phases and destruction.
// See the numbered list at the top of Component.h.
#include <algorithm>
#include <cstdio>

#include "engine/core/ChangeStamp.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/detail/ObjectStore.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {
namespace {

// Awoken components in (execution order, creation) order, and those that
// joined during the current frame (merged at the next Start pass).
std::vector<Component*> g_list;
std::vector<Component*> g_pending;
bool g_listDirty = false;
// The listed components whose class has FixedUpdate, Update or LateUpdate,
// in the same order: each frame phase walks its own list only.
std::vector<Component*> g_phaseLists[3];
constexpr unsigned PhaseBits[3] = {FixedUpdatePhase, UpdatePhase, LateUpdatePhase};
// Listed components whose Start has not run and that became able to run
// (enabled, on an active object) since the last Start pass. A component
// that cannot run yet is in no list the Start pass walks: enabling it or
// activating its object brings it here again. So the pass looks at the
// newcomers only, not at every component every frame.
std::vector<Component*> g_woken;
// The components the running Start pass walks, in (execution order, creation) order.
std::vector<Component*> g_starting;

struct QueuedObject {
    ObjectId id;
    // Negative means due at the next ProcessDestroyQueue, with the object already marked;
    // otherwise the game time from which it is due.
    double atTime;
};
std::vector<QueuedObject> g_destroyObjects;
// Owner id and slot instead of a pointer: if the owner is destroyed first, the lookup finds
// nothing and the entry is skipped.
std::vector<std::pair<ObjectId, uint32_t>> g_destroyComponents;

void EraseUnlisted() {
    std::erase(g_list, nullptr);
    for (auto& list : g_phaseLists) std::erase(list, nullptr);
    g_listDirty = false;
}

// Merges sorted newcomers into a sorted list.
template <class Less>
void MergeInto(std::vector<Component*>& into, const std::vector<Component*>& joining, Less less) {
    const size_t mid = into.size();
    into.insert(into.end(), joining.begin(), joining.end());
    std::inplace_merge(into.begin(), into.begin() + static_cast<long>(mid), into.end(), less);
}

bool Runs(const Component* c) {
    return c && c->enabled() && !c->isDestroyRequested() && c->gameObject().activeInHierarchy();
}

// Lower execution order first, ties broken by sequence. It dereferences both arguments, so lists
// must be free of nulls before sorting or merging.
bool Before(const Component* a, const Component* b) {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->sequence() < b->sequence();
}

}  // namespace

void Lifecycle::ReportError(Component* c, const char* phase, const char* what) {
    std::string who = c ? c->TypeName() + " on '" + c->name() + "'" : std::string("engine");
    Debug::LogError(who + ": " + phase + " failed: " + what);
}

void Lifecycle::Activate(Component* c) {
    ChangeStamp::Advance();
    bool joined = false;  // newcomers reach the Start pass through g_pending
    if (!c->_awoken) {
        c->_awoken = true;
        if (!c->_inUpdateList) {
            c->_inUpdateList = true;
            g_pending.push_back(c);
            joined = true;
        }
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    if (c->_destroyRequested || !c->_gameObject->activeInHierarchy()) return;
    if (c->_enabled && !c->_enabledCalled) {
        c->_enabledCalled = true;
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
    if (!joined && c->_enabled && !c->_started && c->_inUpdateList) g_woken.push_back(c);
}

void Lifecycle::Deactivate(Component* c) {
    ChangeStamp::Advance();
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    RoutineScheduler::StopOwnedBy(c);
}

void Lifecycle::SetEnabled(Component* c, bool on) {
    if (c->_enabled == on) return;
    c->_enabled = on;
    ChangeStamp::Advance();
    if (!c->_gameObject->activeInHierarchy()) return;
    if (on) {
        Activate(c);
    } else if (c->_enabledCalled) {
        c->_enabledCalled = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void Lifecycle::RunStartPass() {
    if (g_listDirty) EraseUnlisted();
    g_starting.swap(g_woken);
    g_woken.clear();
    std::erase(g_starting, nullptr);
    if (!g_pending.empty()) {
        std::vector<Component*> joining;
        joining.swap(g_pending);
        std::stable_sort(joining.begin(), joining.end(), Before);
        MergeInto(g_list, joining, Before);
        for (int p = 0; p < 3; ++p) {
            std::vector<Component*> phase;
            for (Component* c : joining)
                if (c->FramePhases() & PhaseBits[p]) phase.push_back(c);
            if (!phase.empty()) MergeInto(g_phaseLists[p], phase, Before);
        }
        g_starting.insert(g_starting.end(), joining.begin(), joining.end());
    }
    std::stable_sort(g_starting.begin(), g_starting.end(), Before);
    // Index loop: Start may create components (they land in g_pending), wake
    // waiting ones (g_woken: the next pass) or destroy some at once (their
    // entries become null). Those that cannot run yet leave the list.
    for (size_t i = 0; i < g_starting.size(); ++i) {
        Component* c = g_starting[i];
        if (c && !c->_started && Runs(c)) {
            c->_started = true;
            Guard(c, "Start", [c] { c->Start(); });
        }
    }
    g_starting.clear();
}

void Lifecycle::RunFixedUpdate() {
    const std::vector<Component*>& list = g_phaseLists[0];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->_started && Runs(c)) Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
}

void Lifecycle::RunUpdate() {
    const std::vector<Component*>& list = g_phaseLists[1];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->_started && Runs(c)) Guard(c, "Update", [c] { c->Update(); });
    }
}

void Lifecycle::RunLateUpdate() {
    const std::vector<Component*>& list = g_phaseLists[2];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->_started && Runs(c)) Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

void Lifecycle::Unlist(Component* c) {
    if (!c->_inUpdateList) return;
    auto it = std::find(g_pending.begin(), g_pending.end(), c);
    if (it != g_pending.end()) {
        g_pending.erase(it);
    } else {
        auto lt = std::find(g_list.begin(), g_list.end(), c);
        if (lt != g_list.end()) {
            *lt = nullptr;
            g_listDirty = true;
        }
        for (auto& list : g_phaseLists) {
            auto pt = std::find(list.begin(), list.end(), c);
            if (pt != list.end()) *pt = nullptr;
        }
    }
    // Both lists are short: the components woken since the last pass.
    std::replace(g_woken.begin(), g_woken.end(), c, static_cast<Component*>(nullptr));
    std::replace(g_starting.begin(), g_starting.end(), c, static_cast<Component*>(nullptr));
    c->_inUpdateList = false;
}

void Lifecycle::MarkDestroyRequested(GameObject* g) {
    ChangeStamp::Advance();  // its components read as absent from now on
    g->_destroyRequested = true;
    for (Transform* ch : g->transform().children()) MarkDestroyRequested(&ch->gameObject());
}

void Lifecycle::DestroyComponentNow(Component* c) {
    ChangeStamp::Advance();
    GameObject* g = c->_gameObject;
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    RoutineScheduler::StopInvolving(c);
    if (c->_awoken) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    Unlist(c);
    uint32_t slot = c->_slot;
    if (slot < g->_components.size() && g->_components[slot].get() == c)
        g->_components[slot].reset();
}

void Lifecycle::DestroyNow(GameObject* object) {
    ObjectId id = object->id();
    if (!ObjectStore::Get(id)) return;
    MarkDestroyRequested(object);
    // Children first, so that an object's OnDestroy still sees its parent.
    for (Transform* ch : object->transform().children()) DestroyNow(&ch->gameObject());
    // Callbacks of the children may already have destroyed this object, so the saved id is looked
    // up again before the object is touched.
    if (!ObjectStore::Get(id)) return;
    // Two passes: every component gets its OnDisable before the first OnDestroy runs, and no slot
    // is reset in between, so sibling components still exist during OnDestroy.
    for (auto& c : object->_components) {
        if (!c) continue;
        Component* comp = c.get();
        if (comp->_enabledCalled) {
            comp->_enabledCalled = false;
            Guard(comp, "OnDisable", [comp] { comp->OnDisable(); });
        }
        RoutineScheduler::StopInvolving(comp);
    }
    for (auto& c : object->_components) {
        if (!c) continue;
        Component* comp = c.get();
        comp->_destroyRequested = true;
        if (comp->_awoken) Guard(comp, "OnDestroy", [comp] { comp->OnDestroy(); });
        Unlist(comp);
    }
    for (auto* m : Engine::modules()) m->OnObjectDestroyed(*object);
    // Detach from the hierarchy.
    if (Transform* p = object->_transform._parent) {
        std::erase(p->_children, &object->_transform);
        p->Touch();
    } else if (object->_scene) {
        std::erase(static_cast<SceneData*>(object->_scene)->roots, object);
    }
    // Comes last because the steps above still use the object, its components and its parent link.
    ObjectStore::Remove(id);
}

void Lifecycle::QueueDestroy(GameObject* object, double atTime) {
    // An immediate request marks the subtree now and ignores repeats. A timed one leaves the
    // object unmarked, so it runs normally until due; a duplicate entry later finds no object by
    // id and is skipped.
    if (atTime < 0) {
        if (object->_destroyRequested) return;
        MarkDestroyRequested(object);
    }
    g_destroyObjects.push_back({object->id(), atTime});
}

void Lifecycle::QueueDestroy(Component* c) {
    if (c->_destroyRequested) return;
    c->_destroyRequested = true;
    ChangeStamp::Advance();  // it reads as absent from now on
    g_destroyComponents.emplace_back(c->gameObject().id(), c->_slot);
}

void Lifecycle::ProcessDestroyQueue() {
    // Destruction callbacks may queue more; loop until nothing due is left.
    for (int guard = 0; guard < 64; ++guard) {
        bool any = false;
        std::vector<std::pair<ObjectId, uint32_t>> comps;
        comps.swap(g_destroyComponents);
        for (auto& [id, slot] : comps) {
            GameObject* g = ObjectStore::Get(id);
            if (!g) continue;
            if (Component* c = g->ComponentAtSlot(slot)) {
                DestroyComponentNow(c);
                any = true;
            }
        }
        std::vector<QueuedObject> due, later;
        for (auto& q : g_destroyObjects) {
            if (q.atTime < 0 || q.atTime <= Time::timeAsDouble() + 1e-9)
                due.push_back(q);
            else
                later.push_back(q);
        }
        g_destroyObjects.swap(later);
        for (auto& q : due) {
            if (GameObject* g = ObjectStore::Get(q.id)) {
                DestroyNow(g);
                any = true;
            }
        }
        if (!any && g_destroyComponents.empty()) break;
    }
    if (g_listDirty) EraseUnlisted();
}

void Lifecycle::Reset() {
    g_list.clear();
    for (auto& list : g_phaseLists) list.clear();
    g_pending.clear();
    g_woken.clear();
    g_starting.clear();
    g_destroyObjects.clear();
    g_destroyComponents.clear();
    g_listDirty = false;
}

}  // namespace engine
