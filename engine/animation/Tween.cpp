/*
 * Runs value animations over time, singly or grouped into sequences. Building a tween makes a
 * shared core and puts it in one global list; the handles given to callers only edit that core.
 * Once a frame the manager adds the time step to each running top-level core and passes the total
 * to Goto, which works out delay, loop and direction, and ApplyPosition then writes the eased
 * value. For a sequence that last step calls Goto on its children instead, so nested sequences
 * work by recursion. Start values are read at the first write rather than at creation, so options
 * set through the handle before then still count.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

/// A callback and the component it belongs to. Without an owner of its own it
/// belongs to its tween (the tween's owner, else its target).
struct TweenCallback {
    // Empty when nothing was set; Guarded then does nothing.
    std::function<void()> fn;
    Ref<Component> owner;
    bool hasOwner = false;
    TweenCallback() = default;
    TweenCallback(Component* o, std::function<void()> f)
        : fn(std::move(f)), owner(o), hasOwner(o != nullptr) {}
    explicit operator bool() const { return static_cast<bool>(fn); }
};

// The state behind a Tween or Sequence handle, shared between the handles, the global list and the
// items of a sequence holding it.
struct TweenCore {
    // What it animates, and who it belongs to.
    Ref<GameObject> target;
    // Kept beside the Ref because a Ref that was never set and one whose object has died both read
    // as absent. Only the second must end the tween.
    bool hasTarget = false;
    Ref<Component> owner;
    bool hasOwner = false;
    // Empty for tweens that are given their start value, and for sequences and plain delays.
    std::function<void()> begin;       // captures the start value
    std::function<void(float)> apply;  // eased progress in [0, 1] (may overshoot)
    float duration = 0;
    float delay = 0;
    Ease ease = DefaultEase;
    bool easeLocked = false;  // punch tweens shape their own curve
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    float stepInterval = 0;  // see Tween::SetStepInterval
    // The lowest value matches no real step, so the first stepped write is not skipped.
    long long lastStep = std::numeric_limits<long long>::min();
    // Callbacks.
    TweenCallback onComplete, onUpdate, onStart, onKill;
    // Sequence contents.
    struct Item {
        // Seconds from the start of the sequence. An item holds either a tween or a callback, and
        // ApplyPosition tells them apart by whether the callback is set.
        float at = 0;
        std::shared_ptr<TweenCore> tween;
        TweenCallback callback;
        bool fired = false;
    };
    bool isSequence = false;
    std::vector<Item> items;
    // Where the last appended tween starts; Join places its tween there.
    float lastStart = 0;
    // State.
    float elapsed = 0;
    // The pass being played, from 0; -1 until the first one is entered.
    int loopIndex = -1;
    // `started` means onStart has run, and ResetLoop clears it for children. `begun` means the
    // start value has been captured, and it stays set across loops so that each pass runs from the
    // same value.
    bool started = false, begun = false, complete = false, killed = false, paused = false;
    bool inSequence = false;
    long createdFrame = 0;

    // Seconds from creation to the end of the last loop: a delay of 0.5 with 3 loops of 2 seconds
    // gives 6.5. Negative loops give infinity, so the end tests against it never succeed.
    float Total() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return delay + duration * static_cast<float>(std::max(loops, 1));
    }
    /// True once its target or its owner is absent: it is dropped then.
    bool TargetGone() const { return (hasTarget && !target) || (hasOwner && !owner); }
};

}  // namespace detail

namespace {

using detail::TweenCore;
// Holds sequence children as well as top-level tweens; Update skips the children because their
// sequence drives them.
std::vector<std::shared_ptr<TweenCore>> g_tweens;

// Runs a callback unless its owner is gone (a callback without an owner of
// its own dies with the tween's owner and target).
void Guarded(const TweenCore& c, const detail::TweenCallback& cb) {
    if (!cb.fn) return;
    // A callback with its own owner follows that owner alone, even if the tween's target has gone.
    if (cb.hasOwner ? !cb.owner : c.TargetGone()) return;
    // An exception is logged and stopped here, so one failing callback does not cut short the
    // update of the other tweens.
    try {
        cb.fn();
    } catch (const std::exception& e) {
        GameObject* t = c.target.get();
        Debug::LogError("Tween callback" + (t ? " on '" + t->name() + "'" : std::string()) +
                        " failed: " + e.what());
    } catch (...) {
        Debug::LogError("Tween callback failed: unknown error");
    }
}

// Declared early because Goto and ApplyPosition call each other for sequences.
void Goto(TweenCore& c, float total);

// Writes the state at `pos` seconds into one pass. `backwards` marks the returning pass of a Yoyo
// loop.
void ApplyPosition(TweenCore& c, float pos, bool backwards) {
    if (c.isSequence) {
        // Time on the sequence's own line: 0.5 seconds into the returning pass of a 2 second
        // sequence is 1.5.
        float s = backwards ? c.duration - pos : pos;
        for (auto& item : c.items) {
            if (item.callback) {
                // `fired` limits a callback to one call per pass, since the test stays true on
                // every later frame. The small tolerance keeps float rounding from delaying it by
                // a frame.
                if (!item.fired && s + 1e-6f >= item.at) {
                    item.fired = true;
                    Guarded(c, item.callback);
                }
                continue;
            }
            TweenCore& child = *item.tween;
            // A killed or orphaned child is passed over while the rest of the sequence plays on.
            if (child.killed || child.TargetGone()) continue;
            float local = s - item.at;
            if (local < -1e-6f) continue;
            // `local` may lie well past the child's end. Goto holds it at its final position, so a
            // long frame still lands the child on its end value.
            Goto(child, std::max(local, 0.0f));
            // Update never finishes a child, so its completion is reported here. `complete` is set
            // first, which keeps the callbacks to one call per pass. A child with endless loops
            // never gets here, as its total is infinite.
            if (!child.complete && local + 1e-6f >= child.Total()) {
                child.complete = true;
                Guarded(child, child.onComplete);
                Guarded(child, child.onKill);
            }
        }
        return;
    }
    // Captured on the first write, after any delay, so movement made by other code before then is
    // taken into account.
    if (!c.begun) {
        c.begun = true;
        if (c.begin) c.begin();
    }
    // A duration of 0 counts as finished, which also avoids dividing by zero.
    float p = c.duration > 0 ? Mathf::Clamp01(pos / c.duration) : 1.0f;
    // Writes at most once per step of the game clock. With an interval of 0.1, times 1.02 and 1.07
    // both fall in step 10, so the second is skipped, and 1.11 writes again. Exact ends are
    // exempt, so the final value is never dropped.
    if (c.stepInterval > 0 && p > 0 && p < 1) {
        const auto step = static_cast<long long>(std::floor(Time::timeAsDouble() / c.stepInterval));
        if (step == c.lastStep) return;
        c.lastStep = step;
    }
    // Flipped before easing, so the return retraces the same curve: a quarter of the way back
    // evaluates the ease at 0.75.
    if (backwards) p = 1 - p;
    float e = c.easeLocked ? p : Evaluate(c.ease, p);
    if (c.apply) c.apply(e);
}

// Prepares the contents of a sequence for another pass, down through nested sequences. Callbacks,
// onStart and onComplete can run again, while `begun` is left set so children do not recapture a
// start value from where the last pass left them.
void ResetLoop(TweenCore& c) {
    for (auto& item : c.items) {
        item.fired = false;
        if (item.tween) {
            item.tween->complete = false;
            item.tween->started = false;
            item.tween->loopIndex = -1;
            ResetLoop(*item.tween);
        }
    }
}

// Moves a tween to `total` seconds since its creation, delay included.
void Goto(TweenCore& c, float total) {
    // Every property write goes through here, so a dead target is never
    // touched; that lets the setters below hold plain Transform pointers.
    if (c.TargetGone()) return;
    // Still inside the delay: nothing is written and onStart waits.
    if (total + 1e-6f < c.delay) return;
    if (!c.started) {
        c.started = true;
        Guarded(c, c.onStart);
    }
    float t = std::max(total - c.delay, 0.0f);
    int loops = c.loops < 0 ? std::numeric_limits<int>::max() : std::max(c.loops, 1);
    int index;
    float pos;
    // The end is handled apart so that it stays on the last pass. One loop of 1 second at t = 1
    // would otherwise divide to pass 1, position 0, and jump back to the start. With 2 Yoyo loops
    // the last pass is index 1, which runs backwards, so the tween rests on its start value.
    if (c.loops >= 0 && t + 1e-6f >= c.duration * static_cast<float>(loops)) {
        index = loops - 1;
        pos = c.duration;
    } else if (c.duration <= 0) {
        // Reached with endless loops of no length, where the division below would be by zero.
        index = 0;
        pos = 0;
    } else {
        // With a duration of 2, t = 5 gives pass 2 at position 1.
        index = static_cast<int>(std::floor(t / c.duration));
        pos = t - static_cast<float>(index) * c.duration;
    }
    if (index != c.loopIndex) {
        // The first pass needs no reset, as nothing has played yet.
        if (c.loopIndex >= 0 && c.isSequence) ResetLoop(c);
        c.loopIndex = index;
    }
    bool backwards = c.loopType == LoopType::Yoyo && (index % 2 == 1);
    ApplyPosition(c, pos, backwards);
}

// Jumps to the end and reports it, once. A tween with endless loops has no end to jump to, so it
// completes where it stands.
void FinishCore(TweenCore& c) {
    if (c.complete || c.killed) return;
    if (c.loops >= 0) Goto(c, c.Total());
    // Set before the callbacks, so one that calls Complete on the same tween returns at the check
    // above.
    c.complete = true;
    Guarded(c, c.onComplete);
    Guarded(c, c.onKill);
}

// Creates a core and lists it at once, so it plays without the caller keeping a handle. A null
// target means no object ends it; negative durations become 0.
std::shared_ptr<TweenCore> NewCore(GameObject* target, float duration) {
    auto c = std::make_shared<TweenCore>();
    if (target) {
        c->target = Ref<GameObject>(target);
        c->hasTarget = true;
    }
    c->duration = std::max(duration, 0.0f);
    // Update compares this with the current frame to hold the tween back until the next one.
    c->createdFrame = Time::frameCount();
    g_tweens.push_back(c);
    return c;
}

// A tween of a value type V through a getter and setter.
template <class V, class Lerp>
Tween ValueTween(GameObject* target, std::function<V()> get, std::function<void(V)> set, V end,
                 float duration, Lerp lerp) {
    auto c = NewCore(target, duration);
    // Shared because `begin` writes these values and `apply` reads them, and each function holds
    // its own captures.
    auto start = std::make_shared<V>();
    auto to = std::make_shared<V>(end);
    // A plain pointer, since a shared one stored inside the core's own function would keep the
    // core alive forever. The function cannot outlive the core that holds it.
    TweenCore* raw = c.get();
    c->begin = [get, start, to, raw] {
        *start = get();
        if constexpr (requires(V a) { a + a; }) {
            // Read here rather than at creation, so SetRelative can follow on the returned handle.
            // From 3, a relative end of 2 becomes 5; `begin` runs once, so the sum is not repeated
            // on later loops.
            if (raw->relative) *to = *start + *to;
        } else {
            (void)raw;  // values that cannot be added have no relative form
        }
    };
    // At the end the value is the end value itself: a + (b - a) * 1 can be a
    // rounding step away from b, and a piece must rest exactly on its place.
    c->apply = [set, start, to, lerp](float e) { set(e == 1.0f ? *to : lerp(*start, *to, e)); };
    return Tween(c);
}

// Unclamped because Back and Elastic eases pass values outside 0 to 1.
Vector3 LerpV(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}

// Shake offset at raw progress p: decays to 0 and swings back by elasticity.
float PunchWave(float p, float oscillations, float elasticity) {
    float w = std::sin(2 * Mathf::PI * oscillations * p);
    if (w < 0) w *= Mathf::Clamp01(elasticity);
    return w * (1 - p);
}

Tween PunchVector(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity,
                  std::function<Vector3()> get, std::function<void(Vector3)> set) {
    auto c = NewCore(&t.gameObject(), duration);
    // PunchWave needs raw progress; an ease on top would distort its timing, so SetEase has no
    // effect on a punch.
    c->easeLocked = true;
    auto start = std::make_shared<Vector3>();
    // At least two oscillations: one is a single push and pull, which reads
    // as a nudge rather than a bounce.
    float osc = std::max(2.0f, static_cast<float>(std::max(vibrato, 0)) * duration);
    c->begin = [get, start] { *start = get(); };
    c->apply = [set, start, punch, osc, elasticity](float p) {
        if (p >= 1) {
            set(*start);
            return;
        }
        set(*start + punch * PunchWave(p, osc, elasticity));
    };
    return Tween(c);
}

}  // namespace

// ------------------------------------------------------------ handle

Tween& Tween::SetEase(Ease ease) {
    // A handle without a core ignores every setter, so chained calls on an empty Tween do nothing.
    if (_core) _core->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delay = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Zero is taken as a single play; a negative count loops without end.
        _core->loops = loops == 0 ? 1 : loops;
        _core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetOwner(Component* owner) {
    if (_core) {
        // Adds a second lifetime beside the target's: the tween ends when either is gone. Null
        // removes the tie.
        _core->owner = Ref<Component>(owner);
        _core->hasOwner = owner != nullptr;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (_core) _core->relative = relative;
    return *this;
}
Tween& Tween::SetStepInterval(float seconds) {
    if (_core) _core->stepInterval = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    // Each event has one slot, so a later call replaces the earlier callback.
    if (_core) _core->onComplete = detail::TweenCallback(nullptr, std::move(fn));
    return *this;
}
Tween& Tween::OnComplete(Component* owner, std::function<void()> fn) {
    if (_core) _core->onComplete = detail::TweenCallback(owner, std::move(fn));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (_core) _core->onUpdate = detail::TweenCallback(nullptr, std::move(fn));
    return *this;
}
Tween& Tween::OnUpdate(Component* owner, std::function<void()> fn) {
    if (_core) _core->onUpdate = detail::TweenCallback(owner, std::move(fn));
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (_core) _core->onStart = detail::TweenCallback(nullptr, std::move(fn));
    return *this;
}
Tween& Tween::OnStart(Component* owner, std::function<void()> fn) {
    if (_core) _core->onStart = detail::TweenCallback(owner, std::move(fn));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (_core) _core->onKill = detail::TweenCallback(nullptr, std::move(fn));
    return *this;
}
Tween& Tween::OnKill(Component* owner, std::function<void()> fn) {
    if (_core) _core->onKill = detail::TweenCallback(owner, std::move(fn));
    return *this;
}
// With `complete` the tween first jumps to its end, and FinishCore calls onKill itself. Otherwise
// the values stay where they are and only onKill runs; a tween that had already completed is not
// told again.
void Tween::Kill(bool complete) {
    if (!_core || _core->killed) return;
    if (complete) {
        FinishCore(*_core);
    } else if (!_core->complete) {
        Guarded(*_core, _core->onKill);
    }
    _core->killed = true;
}
void Tween::Complete() {
    if (_core) FinishCore(*_core);
}
void Tween::Pause() {
    // Update skips a paused tween before adding time, so Play resumes from the same point.
    if (_core) _core->paused = true;
}
void Tween::Play() {
    if (_core) _core->paused = false;
}
bool Tween::IsActive() const {
    return _core && !_core->killed && !_core->complete && !_core->TargetGone();
}
bool Tween::IsPlaying() const {
    return IsActive() && !_core->paused;
}
bool Tween::IsComplete() const {
    return _core && _core->complete;
}
float Tween::Duration() const {
    // The length of one loop, without the delay.
    return _core ? _core->duration : 0;
}
float Tween::Elapsed() const {
    return _core ? std::max(_core->elapsed - _core->delay, 0.0f) : 0;
}

// ------------------------------------------------------------ sequence

namespace {
// Hands a child to the sequence, which drives it from then on. The length is taken from the child
// now, so loops or a delay set on it afterwards do not extend the sequence. An endless child
// counts only up to its start.
void Adopt(TweenCore& seq, const std::shared_ptr<TweenCore>& child, float at) {
    child->inSequence = true;
    seq.items.push_back({at, child, {}, false});
    seq.duration = std::max(seq.duration, at + (child->loops < 0 ? 0 : child->Total()));
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    if (!_core || !t.core()) return *this;
    // The current end, which includes intervals and anything inserted past the last appended
    // tween.
    float at = _core->duration;
    _core->lastStart = at;
    Adopt(*_core, t.core(), at);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    if (!_core || !t.core()) return *this;
    // After appending tweens of 1 and 0.5 seconds, a joined 2 second tween starts at 1 and
    // stretches the sequence to 3.
    Adopt(*_core, t.core(), _core->lastStart);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
    if (!_core || !t.core()) return *this;
    Adopt(*_core, t.core(), std::max(atSeconds, 0.0f));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Only the end moves, so a Join after an interval still starts with the last appended tween.
    if (_core) _core->duration += std::max(seconds, 0.0f);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return AppendCallback(nullptr, std::move(fn));
}
Sequence& Sequence::AppendCallback(Component* owner, std::function<void()> fn) {
    if (_core)
        _core->items.push_back(
            {_core->duration, nullptr, detail::TweenCallback(owner, std::move(fn)), false});
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    return InsertCallback(atSeconds, nullptr, std::move(fn));
}
Sequence& Sequence::InsertCallback(float atSeconds, Component* owner, std::function<void()> fn) {
    if (_core) {
        _core->items.push_back({std::max(atSeconds, 0.0f), nullptr,
                                detail::TweenCallback(owner, std::move(fn)), false});
        // Extends a shorter sequence so that playback reaches the callback.
        _core->duration = std::max(_core->duration, atSeconds);
    }
    return *this;
}

// ------------------------------------------------------------ constructors

namespace Tweens {

Tween Move(Transform& t, Vector3 end, float duration) {
    Transform* r = &t;
    return ValueTween<Vector3>(
        &t.gameObject(), [r] { return r->position(); }, [r](Vector3 v) { r->SetPosition(v); }, end,
        duration, LerpV);
}
namespace {
// Shared by the single-axis moves. The whole position is read again on each write and one
// component replaced, so tweens on different axes can run together on one object.
Tween MoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    Transform* r = &t;
    auto get = [r, axis, local] {
        Vector3 p = local ? r->localPosition() : r->position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    auto set = [r, axis, local](float v) {
        Vector3 p = local ? r->localPosition() : r->position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        if (local)
            r->SetLocalPosition(p);
        else
            r->SetPosition(p);
    };
    return ValueTween<float>(&t.gameObject(), get, set, end, duration, LerpF);
}
}  // namespace
Tween MoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, false);
}
Tween MoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, false);
}
Tween MoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, false);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, true);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, true);
}
Tween LocalMove(Transform& t, Vector3 end, float duration) {
    Transform* r = &t;
    return ValueTween<Vector3>(
        &t.gameObject(), [r] { return r->localPosition(); },
        [r](Vector3 v) { r->SetLocalPosition(v); }, end, duration, LerpV);
}
Tween Scale(Transform& t, Vector3 end, float duration) {
    Transform* r = &t;
    return ValueTween<Vector3>(
        &t.gameObject(), [r] { return r->localScale(); }, [r](Vector3 v) { r->SetLocalScale(v); },
        end, duration, LerpV);
}
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3{end, end, end}, duration);
}
// Interpolates the angle as a plain number, not along the shorter arc: from 350 to 10 it turns
// back through 180.
Tween RotateZ(Transform& t, float endDegrees, float duration) {
    Transform* r = &t;
    return ValueTween<float>(
        &t.gameObject(), [r] { return r->rotationZ(); },
        [r](float z) {
            Vector3 e = r->eulerAngles();
            r->SetEulerAngles({e.x, e.y, z});
        },
        endDegrees, duration, LerpF);
}
Tween LocalRotateZ(Transform& t, float endDegrees, float duration) {
    Transform* r = &t;
    return ValueTween<float>(
        &t.gameObject(), [r] { return r->localEulerAngles().z; },
        [r](float z) {
            Vector3 e = r->localEulerAngles();
            r->SetLocalEulerAngles({e.x, e.y, z});
        },
        endDegrees, duration, LerpF);
}
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* r = &t;
    return PunchVector(
        t, punch, duration, vibrato, elasticity, [r] { return r->localPosition(); },
        [r](Vector3 v) { r->SetLocalPosition(v); });
}
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* r = &t;
    return PunchVector(
        t, punch, duration, vibrato, elasticity, [r] { return r->localScale(); },
        [r](Vector3 v) { r->SetLocalScale(v); });
}
Tween PunchRotation(Transform& t, float punchDegrees, float duration, int vibrato,
                    float elasticity) {
    Transform* r = &t;
    return PunchVector(
        t, {0, 0, punchDegrees}, duration, vibrato, elasticity,
        [r] { return r->localEulerAngles(); }, [r](Vector3 v) { r->SetLocalEulerAngles(v); });
}
// Both ends are given, so there is no start to capture and SetRelative changes nothing. The target
// may be null; only an owner can then end it early.
Tween Float(GameObject* target, float start, float end, float duration,
            std::function<void(float)> set) {
    auto c = NewCore(target, duration);
    c->apply = [set, start, end](float e) {
        if (set) set(start + (end - start) * e);
    };
    return Tween(c);
}
Tween ColorTo(GameObject& target, std::function<Color()> get, std::function<void(Color)> set,
              Color end, float duration) {
    return ValueTween<Color>(
        &target, std::move(get), std::move(set), end, duration,
        [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); });
}
Tween VectorTo(GameObject& target, std::function<Vector3()> get, std::function<void(Vector3)> set,
               Vector3 end, float duration) {
    return ValueTween<Vector3>(&target, std::move(get), std::move(set), end, duration, LerpV);
}
// Starts with no length and grows as items are added. It has no target, so `owner` is what ties it
// to an object's lifetime.
Sequence NewSequence(Component* owner) {
    auto c = NewCore(nullptr, 0);
    c->isSequence = true;
    Sequence s(c);
    s.SetOwner(owner);
    return s;
}
// Animates nothing and serves for its callbacks or as a gap in a sequence. The wait is the
// duration, not the delay, so onStart runs when the wait begins.
Tween Delay(float seconds, Component* owner) {
    Tween t(NewCore(nullptr, seconds));
    t.SetOwner(owner);
    return t;
}
// Also reaches tweens inside sequences, since they are in the same list. Returns how many were
// killed.
int Kill(GameObject& target, bool complete) {
    int n = 0;
    for (auto& c : g_tweens) {
        // By identity: the target may be dying (its Ref already reads absent).
        if (c->hasTarget && c->target.id() == target.id() && !c->killed && !c->complete) {
            Tween(c).Kill(complete);
            ++n;
        }
    }
    return n;
}

}  // namespace Tweens

// ------------------------------------------------------------ manager

void TweenManager::Update(float dt) {
    const long frame = Time::frameCount();
    // Index loop: callbacks may create tweens (they begin next frame).
    for (size_t i = 0; i < g_tweens.size(); ++i) {
        // A raw pointer is enough: the vector only grows during the pass
        // (callbacks may add tweens), and a core is freed only by the erase below.
        TweenCore* c = g_tweens[i].get();
        // Paused tweens stay in the list; killed and complete ones wait for the erase below.
        if (c->inSequence || c->killed || c->complete || c->paused) continue;
        if (c->TargetGone()) {
            c->killed = true;
            continue;
        }
        if (c->createdFrame == frame) continue;
        c->elapsed += dt;
        Goto(*c, c->elapsed);
        // Goto can run callbacks that kill this tween, and onUpdate must not follow.
        if (c->killed) continue;
        Guarded(*c, c->onUpdate);
        // The tolerance absorbs the rounding of many added time steps. If onUpdate killed the
        // tween, FinishCore returns at once.
        if (c->elapsed + 1e-6f >= c->Total()) FinishCore(*c);
    }
    std::erase_if(g_tweens, [](const std::shared_ptr<TweenCore>& c) {
        // A child held by nothing but this list has lost its sequence and all its handles, so
        // nothing can drive it again.
        return c->killed || c->complete || (c->inSequence && c.use_count() <= 1) || c->TargetGone();
    });
}

// Paused tweens count, and a sequence counts as one whatever it holds.
size_t TweenManager::ActiveCount() {
    return static_cast<size_t>(std::count_if(g_tweens.begin(), g_tweens.end(), [](const auto& c) {
        return !c->inSequence && !c->killed && !c->complete;
    }));
}

// Drops everything without calling onComplete or onKill. A handle still held keeps its core, but
// Update no longer advances it.
void TweenManager::Reset() {
    g_tweens.clear();
}

}  // namespace engine
