// Components: the behaviour attached to scene objects.
//
// This is the one description of the lifecycle; Engine.h shows where each
// step sits in the frame and Physics2D.h what a physics step does inside
// step 4. The engine calls, in this order (Lifecycle.cpp, Engine.cpp):
//   1. Awake()        once, when the component is created on an active object,
//                     or when its object first becomes active (templates
//                     never awake; their clones do, right after Instantiate
//                     has copied the whole tree, so refs are already
//                     re-pointed). May create and find objects.
//   2. OnEnable()     after Awake and whenever the component or its object
//                     becomes enabled/active again.
//   3. Start()        once, at the first Start pass after Awake. The Start
//                     pass opens every frame, before the fixed steps, so
//                     Start comes before the component's first FixedUpdate
//                     and first Update; a component created during a frame's
//                     updates starts at the next frame. Start calls run in
//                     execution order (ExecutionOrder(), lower first; ties by
//                     creation order), so a service that must be ready before
//                     others gives itself a lower order.
//   4. FixedUpdate()  on every fixed step (Time::fixedDeltaTime(), 0.02 s by
//                     default): zero or more steps per frame (at most 8; time
//                     beyond that is dropped), after Start and before Update.
//                     After each FixedUpdate pass the physics module steps
//                     and then delivers its callbacks (OnCollision*2D,
//                     OnTrigger*2D, joint breaks), outside the physics
//                     library, to enabled components of active objects.
//                     Those callbacks may create, move, disable and Destroy()
//                     objects and bodies (destruction waits for the end of the
//                     frame, as always); DestroyImmediate() is refused there
//                     with an error and turned into Destroy().
//   5. Update()       once per frame, then timed routines resume, tweens
//                     advance and animators advance (animation events).
//   6. LateUpdate()   once per frame after all of the above; the frame is
//                     drawn after it.
//   7. OnDisable()    when the component is disabled (SetEnabled(false)) or
//                     its object deactivated, and before destruction.
//                     SetEnabled(false) stops FixedUpdate, Update, LateUpdate
//                     and physics callbacks only: the component's routines,
//                     Invoke calls and tweens go on (StopAllRoutines ends
//                     them). Deactivating the object stops its components'
//                     routines and Invoke calls.
//   8. OnDestroy()    when the component is destroyed. Destroy() only queues;
//                     destruction happens at the end of the frame, children
//                     before their parent, each disabled before it is
//                     destroyed. From the request on, the component (and,
//                     for an object, everything on it and below it) reads as
//                     absent: refs are empty, GetComponent skips it, and
//                     nothing runs on it but OnDisable and OnDestroy: no
//                     updates, routines, tween or event callbacks owned by it.
// No callback may delete the component itself; use Destroy().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
struct Vector3;
class Collider2D;
struct PointerEventData;

/// Base of every component. Components are copied (Clone) by Instantiate;
/// derive from ComponentOf<T> to get Clone for free.
class Component {
public:
    Component() = default;
    virtual ~Component();

    /// A copy of this component for a cloned object (used by Instantiate).
    virtual Component* Clone() const = 0;

    /// The object this component is attached to (never null while alive).
    GameObject& gameObject() const {
        if (!_gameObject) [[unlikely]]
            DetachedComponentUsed();
        return *_gameObject;
    }
    /// The object's transform.
    Transform& transform() const;
    /// The object's name.
    const std::string& name() const;

    /// Whether the component takes part in the frame (its own switch).
    bool enabled() const { return _enabled; }
    /// Turns the component on or off; calls OnEnable/OnDisable as needed. Off
    /// stops its updates and physics callbacks, not its routines or tweens.
    void SetEnabled(bool on);
    /// True when the component is enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Lower runs earlier (Start, Update, FixedUpdate, LateUpdate). Default 0.
    virtual int ExecutionOrder() const { return 0; }
    /// Readable class name for log lines (defaults to the C++ type name).
    virtual std::string TypeName() const;
    /// The tag of the component's own class (ComponentOf provides it; null otherwise).
    virtual const void* ClassTag() const { return nullptr; }
    /// The frame phases (FramePhase bits) whose callbacks the class overrides:
    /// the engine calls FixedUpdate, Update and LateUpdate only on those.
    /// ComponentOf works it out from the class; any other takes part in all.
    virtual unsigned FramePhases() const;

    /// Called by animation events and SendMessage: runs the operation of that
    /// name if the component has one; returns whether it did.
    virtual bool HandleMessage(std::string_view /*operation*/) { return false; }

    // --- lifecycle (see the numbered list above) ---
    /// 1. Once, on creation or first activation.
    virtual void Awake() {}
    /// 2. On every enabling.
    virtual void OnEnable() {}
    /// 3. Once, before the first Update.
    virtual void Start() {}
    /// 4. On every fixed step.
    virtual void FixedUpdate() {}
    /// 5. Every frame.
    virtual void Update() {}
    /// 6. Every frame, after Update, routines, tweens and animators.
    virtual void LateUpdate() {}
    /// 7. On every disabling and before destruction.
    virtual void OnDisable() {}
    /// 8. Once, at destruction.
    virtual void OnDestroy() {}

    // --- physics callbacks (step 4 above: after the physics step, outside the
    // physics library; Destroy() is safe here, DestroyImmediate() is refused) ---
    /// A collider of this object started touching another one.
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    /// The contact ended.
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
    /// The contact went on through a fixed step after the one it began in
    /// (once per step while touching; the current contact points).
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
    /// A trigger collider of this or the other object was entered.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    /// The trigger was left.
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    /// The other collider stayed in the trigger through a fixed step after the one it entered in.
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}

    // --- timed routines (owned by this component; they end with it) ---
    /// Starts a routine owned by this component; it runs at once until its
    /// first wait. Returns a handle for StopRoutine.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component (no-op for a finished one).
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine this component owns.
    void StopAllRoutines();
    /// Calls fn after `seconds` of game time. It is a routine owned by this
    /// component: it never runs once this is destroyed or its object
    /// deactivated. To tie the call to another component, call that one's Invoke.
    RoutineHandle Invoke(std::function<void()> fn, float seconds);
    /// Calls the named operation (HandleMessage) after `seconds` of game time;
    /// an unknown name logs one error line.
    RoutineHandle Invoke(std::string operation, float seconds);

    /// Creation sequence number (ties of the execution order).
    uint64_t sequence() const { return _sequence; }
    /// Index of this component in its object's list (refs use it).
    uint32_t slot() const { return _slot; }
    /// True once Destroy was requested for it or its object.
    bool isDestroyRequested() const;

protected:
    Component(const Component& o) : _enabled(o._enabled) {}
    Component& operator=(const Component&) = delete;

private:
    [[noreturn]] void DetachedComponentUsed() const;
    friend class GameObject;
    friend class Engine;
    friend struct Lifecycle;
    friend GameObject& InstantiateAt(const GameObject&, Transform*, const Vector3*, float);
    GameObject* _gameObject = nullptr;
    uint32_t _slot = 0;
    uint64_t _sequence = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _destroyRequested = false;
    bool _inUpdateList = false;
};

/// The per-frame callbacks, as bits of Component::FramePhases().
enum FramePhase : unsigned { FixedUpdatePhase = 1u, UpdatePhase = 2u, LateUpdatePhase = 4u };
inline constexpr unsigned AllFramePhases = FixedUpdatePhase | UpdatePhase | LateUpdatePhase;

/// The FramePhase bits of the callbacks T overrides (itself or through a
/// base between it and Component). An override this cannot see (a private
/// one) counts as overridden.
template <class T>
constexpr unsigned FramePhasesOf() {
    using Plain = void (Component::*)();
    unsigned phases = 0;
    if constexpr (!requires { &T::FixedUpdate; })
        phases |= FixedUpdatePhase;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>)
        phases |= FixedUpdatePhase;
    if constexpr (!requires { &T::Update; })
        phases |= UpdatePhase;
    else if constexpr (!std::is_same_v<decltype(&T::Update), Plain>)
        phases |= UpdatePhase;
    if constexpr (!requires { &T::LateUpdate; })
        phases |= LateUpdatePhase;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>)
        phases |= LateUpdatePhase;
    return phases;
}

/// A unique address per component class (what GetComponent compares for final classes).
template <class T>
const void* ComponentClassTag() {
    static const char tag = 0;
    return &tag;
}

/// CRTP helper: gives a component its Clone() through its copy constructor
/// and the tag of its class.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    /// The class this helper was instantiated for.
    using ComponentOfSelf = Derived;
    Component* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    const void* ClassTag() const override { return ComponentClassTag<Derived>(); }
    unsigned FramePhases() const override {
        // A subclass made without this helper may override any of them.
        return typeid(*this) == typeid(Derived) ? FramePhasesOf<Derived>() : AllFramePhases;
    }
};

}  // namespace engine
