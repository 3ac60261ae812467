/*
 * Turns the pointer actions applied by the input module into enter, exit, down, drag, up, click
 * and scroll calls on game objects. BeginFrame replays the actions in order through Press, Move
 * and Release, which hit-test with RaycastScreen where they need to, pick a receiver with
 * FindHandler and call it with Deliver. What a later action needs from an earlier one is kept per
 * pointer id in _pointers, where -1 is the mouse: Press fills the entry, Move reads it for drags,
 * and Release pairs the up and the click with it. The static functions reach the running instance
 * through the cached g_current.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/detail/InputState.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"

namespace engine {
namespace {

// Does not own the module: AddModule takes ownership. The destructor clears the pointer so that it
// cannot dangle after the module is gone.
EventSystem* g_current = nullptr;

// A component takes an event simply by inheriting the handler interface, which dynamic_cast
// detects; nothing is registered. Disabled components and those waiting for destruction do not
// count, so an event can bubble past them to an ancestor.
template <class Handler>
bool HasHandler(const GameObject& g) {
    for (Component* c : g.components())
        if (c->isActiveAndEnabled() && !c->isDestroyRequested() && dynamic_cast<Handler*>(c))
            return true;
    return false;
}

// The object itself or its nearest ancestor with an enabled Handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    // An inactive or dying object is passed over, not a dead end: the walk goes on to its parent.
    // A null start gives null, so the result of a missed hit test can be passed in directly.
    for (GameObject* g = start; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (g->activeInHierarchy() && !g->isDestroyRequested() && HasHandler<Handler>(*g)) return g;
    return nullptr;
}

// Calls fn on every enabled Handler of the object; a handler that throws is
// reported with one error line and the others still run.
template <class Handler, class Fn>
void Deliver(GameObject* target, const char* what, Fn&& fn) {
    // Callers pass the result of FindHandler or a stored ref unchecked, so a null target simply
    // means that nobody receives the event.
    if (!target || !target->activeInHierarchy()) return;
    for (Component* c : target->components()) {
        // Checked again for each component because a handler called earlier in this loop may have
        // disabled a later one or asked for its destruction.
        if (!c->isActiveAndEnabled() || c->isDestroyRequested()) continue;
        auto* h = dynamic_cast<Handler*>(c);
        if (!h) continue;
        try {
            fn(*h);
        } catch (const std::exception& e) {
            Debug::LogError(c->TypeName() + " on '" + c->name() + "': " + what +
                            " failed: " + e.what());
        } catch (...) {
            Debug::LogError(c->TypeName() + " on '" + c->name() + "': " + what +
                            " failed: unknown error");
        }
    }
}

// The object followed by its ancestors up to the root, nearest first; empty for null. Hover relies
// on this order.
std::vector<GameObject*> Chain(GameObject* g) {
    std::vector<GameObject*> out;
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        out.push_back(&t->gameObject());
    return out;
}

// Without a main camera the screen pixels themselves serve as world coordinates, so event data
// still carries a point.
Vector3 WorldUnder(Vector2 screen) {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}

// Whether collider a is drawn over collider b.
bool Above(const Collider2D& a, const Collider2D& b, int defaultLayer) {
    // The pair compares layer first and order second. With equal layers, order 5 beats order 3
    // whatever the z values are; z and then the creation sequence decide only when both parts are
    // equal.
    auto key = [defaultLayer](const Collider2D& c) {
        const RendererComponent* r = c.gameObject().GetComponent<RendererComponent>();
        return std::pair{r ? r->sortingLayerValue() : defaultLayer, r ? r->sortingOrderValue() : 0};
    };
    auto ka = key(a), kb = key(b);
    if (ka != kb) return ka > kb;
    float za = a.transform().position().z, zb = b.transform().position().z;
    if (za != zb) return za < zb;
    return a.sequence() > b.sequence();
}

}  // namespace

EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}

EventSystem& EventSystem::Instance() {
    if (g_current) return *g_current;
    // A module already added to the engine is adopted before a new one is made, so a cleared cache
    // does not lead to a second event system.
    if (auto* existing = Engine::GetModule<EventSystem>()) return *(g_current = existing);
    auto module = std::make_unique<EventSystem>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards.
    g_current = module.get();
    Engine::AddModule(std::move(module));
    return *g_current;
}

EventSystem* EventSystem::current() {
    if (!g_current) g_current = Engine::GetModule<EventSystem>();
    return g_current;
}

void EventSystem::SetInterfaceRaycaster(std::function<GameObject*(Vector2)> raycaster) {
    Instance()._interfaceRaycaster = std::move(raycaster);
}

float EventSystem::dragThreshold() {
    return Instance()._dragThreshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    // Negative thresholds become 0, with which the first move of a held pointer already starts a
    // drag.
    Instance()._dragThreshold = std::max(0.0f, pixels);
}

bool EventSystem::IsPointerOverInterface(Vector2 screen) {
    EventSystem* es = current();
    return es && es->_interfaceRaycaster && es->_interfaceRaycaster(screen) != nullptr;
}

GameObject* EventSystem::RaycastScreen(Vector2 screen, Vector3* worldPoint) {
    Vector3 world = WorldUnder(screen);
    // Written before any hit test, so the caller gets the point under the pointer even when an
    // interface element is hit or nothing is. Only a collider hit changes it later, by replacing
    // z.
    if (worldPoint) *worldPoint = world;
    EventSystem* es = current();
    if (es && es->_interfaceRaycaster)
        if (GameObject* ui = es->_interfaceRaycaster(screen)) return ui;
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    auto* caster = cam->gameObject().GetComponent<Physics2DRaycaster>();
    if (!caster || !caster->isActiveAndEnabled()) return nullptr;
    // A layer must be in both masks: objects the camera does not draw cannot be hit. For example
    // 0b0110 and 0b0011 leave only 0b0010.
    uint32_t mask = caster->eventMask() & cam->cullingMask();
    std::vector<Collider2D*> under = Physics2D::OverlapPointAll(world.XY(), mask);
    int defaultLayer = SortingLayer::GetLayerValueFromName("Default");
    Collider2D* top = under.empty() ? nullptr : under.front();
    for (Collider2D* c : under)
        if (Above(*c, *top, defaultLayer)) top = c;
    // A press beside every piece's outline but within some piece's pointer
    // area goes to the piece whose outline is nearest, unless what lies
    // under the point is itself such a piece or is drawn over it.
    Collider2D* reach = nullptr;
    float reachDistance = 0;
    for (Collider2D* c : Collider2D::PointerAreasAt(world.XY(), mask)) {
        // Colliders directly under the point already competed for top; only those reached through
        // their area alone are candidates here.
        if (std::find(under.begin(), under.end(), c) != under.end()) continue;
        const float d = c->DistanceToOutline(world.XY());
        // The nearest outline wins, and drawing order breaks ties. At distances 4 and 7 the first
        // piece is taken even if the second is drawn over it.
        if (!reach || d < reachDistance ||
            (d == reachDistance && Above(*c, *reach, defaultLayer))) {
            reach = c;
            reachDistance = d;
        }
    }
    // With reach at order 2, a plain collider under the point at order 0 of the same layer gives
    // way to it, while one at order 5 keeps the press. A top with its own pointer area keeps it at
    // any order.
    if (reach && (!top || (!top->hasPointerArea() && !Above(*top, *reach, defaultLayer))))
        top = reach;
    if (!top) return nullptr;
    if (worldPoint) worldPoint->z = top->transform().position().z;
    return &top->gameObject();
}

GameObject* EventSystem::pressedObject(int pointerId) {
    EventSystem* es = current();
    if (!es) return nullptr;
    auto it = es->_pointers.find(pointerId);
    // The entry of the mouse outlives its release, so the pressed flag has to be tested as well as
    // the presence of an entry.
    return it != es->_pointers.end() && it->second.pressed ? it->second.press.get() : nullptr;
}

void EventSystem::BeginFrame() {
    g_current = this;
    // Pointer events need applied input; from the next frame on there is some.
    if (!Engine::GetModule<InputModule>()) InputModule::Instance();
    // A copy, because handlers run inside the loop and the list belongs to the input state: a
    // handler calling Input::Reset would otherwise replace it during the iteration.
    const std::vector<detail::PointerAction> actions = detail::FramePointerActions();
    for (const detail::PointerAction& a : actions) {
        switch (a.kind) {
            case detail::PointerAction::Kind::Down:
                Press(a.pointerId, a.position);
                break;
            case detail::PointerAction::Kind::Move:
                Move(a.pointerId, a.position);
                break;
            case detail::PointerAction::Kind::Up:
                Release(a.pointerId, a.position, false);
                break;
            case detail::PointerAction::Kind::Cancel:
                Release(a.pointerId, a.position, true);
                break;
        }
    }
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) {
        Vector2 at = Input::mousePosition().XY();
        Vector3 world;
        GameObject* target = FindHandler<IScrollHandler>(RaycastScreen(at, &world));
        // The wheel has no press, so the press position equals the current one and the press
        // object is empty.
        PointerEventData data{at, at, world, {}, -1};
        Deliver<IScrollHandler>(target, "OnScroll",
                                [&](IScrollHandler& h) { h.OnScroll(data, wheel); });
    }
}

// Moves the pointer's hover from the old object to the target by comparing their ancestor chains.
// Going from A to B, both children of P, calls exit on A and enter on B, while P hears nothing
// because the pointer never left it. Exits run from the inside out, enters from the outside in.
void EventSystem::Hover(PointerState& state, GameObject* target, Vector2 position, int pointerId) {
    GameObject* old = state.hover.get();
    if (old == target) return;
    std::vector<GameObject*> from = Chain(old), to = Chain(target);
    PointerEventData data{position, state.pressPosition, WorldUnder(position), state.press,
                          pointerId};
    for (GameObject* g : from) {
        // The first shared ancestor ends the loop, since everything above it is shared too.
        if (std::find(to.begin(), to.end(), g) != to.end()) break;
        Deliver<IPointerExitHandler>(g, "OnPointerExit",
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    std::vector<GameObject*> entering;
    for (GameObject* g : to) {
        if (std::find(from.begin(), from.end(), g) != from.end()) break;
        entering.push_back(g);
    }
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        Deliver<IPointerEnterHandler>(*it, "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    // Stored after the handlers have run, so the old object remains the hover while they are
    // called.
    state.hover = Ref<GameObject>(target);
}

void EventSystem::Press(int pointerId, Vector2 position) {
    Vector3 world;
    GameObject* hit = RaycastScreen(position, &world);
    PointerState& s = _pointers[pointerId];
    // The reset below clears what the last press left behind, but the hover must survive it;
    // otherwise the mouse would enter an object it is already over a second time.
    Ref<GameObject> hover = s.hover;
    s = PointerState{};
    s.hover = hover;
    s.pressed = true;
    s.pressPosition = position;
    Hover(s, hit, position, pointerId);
    // Looked up after Hover, so that changes made by enter handlers, such as disabling a
    // component, already count.
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    s.press = Ref<GameObject>(down ? down : click);
    s.click = Ref<GameObject>(click);
    s.drag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
    PointerEventData data{position, position, world, s.press, pointerId};
    Deliver<IPointerDownHandler>(down, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(int pointerId, Vector2 position) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        // A finger is known only from its press on, so a move without one is dropped. The mouse
        // can move before it was ever pressed and gets an entry here for its hover.
        if (pointerId != -1) return;
        it = _pointers.emplace(pointerId, PointerState{}).first;
    }
    PointerState& s = it->second;
    if (s.pressed) {
        // Dragging stays on once set, even if the pointer returns to its start. With the threshold
        // at 10, a press at (100, 100) and a move to (106, 108) is exactly 10 pixels and starts
        // the drag.
        if (!s.dragging && Vector2::Distance(position, s.pressPosition) >= _dragThreshold)
            s.dragging = true;
        if (s.dragging) {
            if (GameObject* drag = s.drag.get()) {
                PointerEventData data{position, s.pressPosition, WorldUnder(position), s.press,
                                      pointerId};
                Deliver<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
            }
        }
    }
    // The hover stands still while the button is held; Release brings it up to date.
    if (pointerId == -1 && !s.pressed) Hover(s, RaycastScreen(position), position, pointerId);
}

void EventSystem::Release(int pointerId, Vector2 position, bool cancelled) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.pressed) return;
    // A copy of the state as it was at the press, for use while the handlers run.
    PointerState s = it->second;
    Vector3 world;
    GameObject* hit = RaycastScreen(position, &world);
    PointerEventData data{position, s.pressPosition, world, s.press, pointerId};
    Deliver<IPointerUpHandler>(s.press.get(), "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = s.click.get();
    // Compares handlers rather than hit objects: pressing one child of a button and releasing over
    // another child still clicks the button.
    if (!cancelled && click && FindHandler<IPointerClickHandler>(hit) == click)
        Deliver<IPointerClickHandler>(click, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // Cleared before Hover, so the exit and enter events below carry no press object.
    PointerState& state = it->second;
    state.pressed = false;
    state.dragging = false;
    state.press.Reset();
    state.click.Reset();
    state.drag.Reset();
    if (pointerId == -1) {
        Hover(state, hit, position, pointerId);
    } else {
        // A lifted finger is over nothing, so everything it entered is exited. The entry may be
        // erased only afterwards, because state refers into it.
        Hover(state, nullptr, position, pointerId);
        _pointers.erase(it);
    }
}

}  // namespace engine
