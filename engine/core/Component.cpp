/*
 * Forwards a component's calls to whatever holds the state. Its object answers for transform and
 * name, Lifecycle switches it on a live object, and RoutineScheduler runs its timed work. Both
 * Invoke forms wrap their call in a DelayedCall coroutine and pass through StartRoutine, which
 * registers this component as the owner.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Check.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/ObjectStore.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject().transform();
}
const std::string& Component::name() const {
    return gameObject().name();
}

void Component::DetachedComponentUsed() const {
    ENGINE_CHECK(false, "a " + TypeName() +
                            " was asked for its object before it was attached to one (in its "
                            "constructor, or made with new); create components with "
                            "GameObject::AddComponent and reach their object from Awake on");
}

bool Component::isDestroyRequested() const {
    return _destroyRequested || (_gameObject && _gameObject->isDestroyRequested());
}

void Component::SetEnabled(bool on) {
    // Unattached or on a template, only the flag changes and no callback runs; the copy
    // constructor carries the flag into clones.
    if (!_gameObject || _gameObject->isTemplate()) {
        _enabled = on;
        return;
    }
    Lifecycle::SetEnabled(this, on);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

unsigned Component::FramePhases() const {
    return AllFramePhases;
}

std::string Component::TypeName() const {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with
    // std::free. If demangling fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
}

void Component::StopAllRoutines() {
    RoutineScheduler::StopOwnedBy(this);
}

namespace {
// Both parameters are taken by value so that the coroutine frame owns them; references would
// dangle once Invoke returns, long before the wait ends.
Routine DelayedCall(std::function<void()> fn, float seconds) {
    co_await WaitForSeconds(seconds);
    fn();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(DelayedCall(std::move(fn), seconds));
}

RoutineHandle Component::Invoke(std::string operation, float seconds) {
    // The Ref is tested when the delay ends, so a component gone by then is skipped silently; only
    // a live one that rejects the name logs the error.
    Ref<Component> self(this);
    return StartRoutine(DelayedCall(
        [self, operation] {
            if (self && !self->HandleMessage(operation))
                Debug::LogError(self->TypeName() + " has no operation named '" + operation + "'");
        },
        seconds));
}

}  // namespace engine
