/*
 * Runs coroutines across frames, each routine being a stack of coroutine frames with the innermost
 * child on top. Start registers a routine and steps it at once up to its first wait; ResumeDue
 * later steps each one whose wait is over. While Step resumes a frame, g_current points to its
 * state, and an await inside records its wait there for Due to read. A routine that is stopped
 * while it runs is only flagged, and Step destroys it after the frame suspends. Finished states
 * stay in g_routines until ResumeDue or Reset removes them, so loops over the list skip them.
 */
#include "engine/core/detail/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using detail::RoutineState;
std::vector<std::shared_ptr<RoutineState>> g_routines;
RoutineState* g_current = nullptr;  // the routine being resumed (for await_transform)

// Every frame must be suspended here, because destroying a running coroutine is undefined
// behaviour. That is why the stop functions only set stopRequested while running is true.
void Kill(RoutineState& s) {
    // Destroy from the innermost frame outwards, as unwinding would.
    while (!s.stack.empty()) {
        Routine::Handle h = s.stack.back();
        // Popped before destroy: a destructor in the frame may stop this same routine, and the
        // nested Kill must not find the handle again.
        s.stack.pop_back();
        h.destroy();
    }
    s.finished = true;
    // The state can stay listed until the next sweep, so what the predicate captured is released
    // now.
    s.predicate = nullptr;
}

void ReportFailure(RoutineState& s, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        // Rethrowing is how the message is reached; an exception not derived from std::exception
        // keeps the default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Component* c = s.owner.get();
    std::string who =
        c ? c->TypeName() + " on '" + c->name() + "'" : std::string("a destroyed component");
    Debug::LogError("Routine of " + who + " ended by an error: " + what);
}

// Resumes the top frame, unwinding finished children into their parents,
// until the routine waits or ends.
void Step(RoutineState& s) {
    s.running = true;
    // A routine may start another one, which runs a nested Step; restoring the old pointer
    // afterwards gives later awaits back to the outer routine.
    RoutineState* outer = g_current;
    g_current = &s;
    while (!s.stack.empty() && !s.stopRequested) {
        // Copied by value, since resume may push a child and move the stack's storage.
        Routine::Handle top = s.stack.back();
        s.wait = RoutineState::Wait::None;
        // Tells a child await from a real wait. With depth 1, awaiting a child makes the size 2
        // and the loop runs the child; when it ends, the size is 1 again and the parent goes on in
        // the same frame.
        size_t depth = s.stack.size();
        top.resume();
        if (top.done()) {
            // The error lives in the promise, so it is copied out before destroy frees it.
            std::exception_ptr error = top.promise().error;
            s.stack.pop_back();
            top.destroy();
            if (error) {
                ReportFailure(s, error);
                // An error in a child ends the whole routine: the parents are not resumed and
                // cannot catch it.
                s.stopRequested = true;
            }
            continue;  // resume the parent at once
        }
        if (s.stack.size() > depth) continue;  // awaited a child routine: run it now
        break;                                 // waiting
    }
    g_current = outer;
    s.running = false;
    if (s.stopRequested || s.stack.empty()) Kill(s);
}

bool Due(RoutineState& s) {
    if (Time::frameCount() <= s.waitFrame) return false;  // never in the frame the wait began
    switch (s.wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::Frame:
            return true;
        case RoutineState::Wait::Seconds:
            // The small margin absorbs rounding in the summed clock. With a wake time of 1.5 and a
            // clock at 1.49999995 the wait ends now, not a frame late.
            return Time::timeAsDouble() + 1e-7 >= s.wakeTime;
        case RoutineState::Wait::Realtime:
            return Time::unscaledTime() + 1e-7 >= s.wakeTime;
        case RoutineState::Wait::Until:
            // A missing predicate counts as false here and below: Until then waits until the
            // routine is stopped, While ends at the next check.
            return s.predicate && s.predicate();
        case RoutineState::Wait::While:
            return !s.predicate || !s.predicate();
    }
    return true;
}

void SetWait(RoutineState::Wait kind, double wake, std::function<bool()> pred) {
    RoutineState* s = g_current;
    // Awaiting outside Step records nothing, as there is no routine to hold the wait.
    if (!s) return;
    s->wait = kind;
    s->wakeTime = wake;
    s->predicate = std::move(pred);
    // Makes even a wait of zero seconds last until a later frame.
    s->waitFrame = Time::frameCount();
}

}  // namespace

// ------------------------------------------------------------ awaits

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // The deadline is fixed when the await begins: 2 seconds awaited at 10.0 wakes at 12.0 of
    // scaled time.
    SetWait(detail::RoutineState::Wait::Seconds, Time::timeAsDouble() + w.seconds, nullptr);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    SetWait(detail::RoutineState::Wait::Realtime, Time::unscaledTime() + w.seconds, nullptr);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    SetWait(detail::RoutineState::Wait::Until, 0, w.predicate);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(const WaitWhile& w) {
    SetWait(detail::RoutineState::Wait::While, 0, w.predicate);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    SetWait(detail::RoutineState::Wait::Frame, 0, nullptr);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    Routine::Handle h = child.Release();
    // Once pushed, the frame belongs to the stack, and Step or Kill destroys it. An empty child
    // pushes nothing, so Step sees an ordinary wait and the parent goes on when Due allows.
    if (h && g_current) {
        h.promise().state = g_current;
        g_current->stack.push_back(h);
    } else if (h) {
        h.destroy();
    }
    // The scheduler resumes the child at once; this frame waits beneath it.
    return {};
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    // True while waiting as well as while executing. A finished state may still be listed, so a
    // live pointer alone proves nothing.
    return s && !s->finished;
}

// ------------------------------------------------------------ scheduler

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // From Release onwards this function owns the frame, so each refusal has to destroy it.
    if (!owner || !owner->gameObject().activeInHierarchy() || owner->isDestroyRequested()) {
        std::string who =
            owner ? owner->TypeName() + " on '" + owner->name() + "'" : "no component";
        Debug::LogError("Routine of " + who + " not started: its object is inactive or destroyed");
        h.destroy();
        return {};
    }
    Component* member = h.promise().self;
    if (member && member != owner && !Ref<Component>(member)) {
        Debug::LogError("Routine of " + member->TypeName() + " on '" + member->name() +
                        "' not started: that component is destroyed");
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->owner = Ref<Component>(owner);
    // Kept for comparing addresses in the stop functions, which must still match when the
    // reference no longer resolves.
    s->ownerRaw = owner;
    if (member && member != owner) {
        s->member = Ref<Component>(member);
        // Set only for a member other than the owner, so ResumeDue can tell a destroyed member
        // from none at all.
        s->memberRaw = member;
    }
    h.promise().state = s.get();
    s->stack.push_back(h);
    // Listed before the first step, so that StopOwnedBy and StopInvolving find the routine even
    // when called from inside it.
    g_routines.push_back(s);
    RoutineHandle handle{std::weak_ptr<RoutineState>(s)};
    // The routine's code up to its first wait runs before Start returns, so the handle may already
    // name a finished routine.
    Step(*s);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle._state.lock();
    if (!s || s->finished) return;
    if (s->running)
        s->stopRequested = true;
    else
        Kill(*s);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& s : g_routines) {
        if (s->finished || s->ownerRaw != owner) continue;
        if (s->running)
            s->stopRequested = true;
        else
            Kill(*s);
    }
}

void RoutineScheduler::StopInvolving(const Component* component) {
    for (auto& s : g_routines) {
        if (s->finished || (s->ownerRaw != component && s->memberRaw != component)) continue;
        if (s->running)
            s->stopRequested = true;
        else
            Kill(*s);
    }
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass wait for the next frame (their waits
    // began this frame), so iterating by index over a growing list is safe.
    for (size_t i = 0; i < g_routines.size(); ++i) {
        // Holds its own reference, because stepping may grow the list and move its elements.
        std::shared_ptr<RoutineState> s = g_routines[i];
        if (s->finished) continue;
        Component* owner = s->owner.get();
        // An inactive object ends its routines; they are not paused, and activating it again does
        // not bring them back.
        if (!owner || owner->isDestroyRequested() || !owner->gameObject().activeInHierarchy() ||
            (s->memberRaw && !s->member)) {
            Kill(*s);
            continue;
        }
        if (Due(*s)) Step(*s);
    }
    // Removal waits until the pass is over, so indexes stay valid during it.
    std::erase_if(g_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

size_t RoutineScheduler::Count() {
    return static_cast<size_t>(std::count_if(g_routines.begin(), g_routines.end(),
                                             [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Reset() {
    for (auto& s : g_routines)
        if (!s->finished) Kill(*s);
    g_routines.clear();
}

}  // namespace engine
