// Tweens: animations of a value over a duration with an easing curve, and
// sequences of them.
//
//     Tweens::Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//     Sequence s = Tweens::NewSequence();
//     s.Append(Tweens::AnchorPos(panel, {0, 0}, 0.5f));   // starts after what is before
//     s.Join(Tweens::Fade(image, 0.75f, 0.5f));           // starts with the last appended
//     s.AppendCallback([] { ... });
//     s.OnComplete([] { ... });
//
// Tweens run on scaled game time, advance once per frame after Update and
// timed routines, and begin on the frame after the one that created them,
// capturing their start value then (a 0.5 s tween made at game time T ends
// on the frame at T + 0.5). An exception from a callback ends that callback
// with one error line naming the target; the tween goes on. Ease defaults to
// OutQuad; sequences run linearly in time.
//
// Ownership. A tween dies with its target object and with its owner
// component (SetOwner, or the owner given to NewSequence and Delay): from the
// moment either one's destruction is requested the tween is dropped and none
// of its callbacks run. Every callback (OnStart, OnUpdate, OnComplete, OnKill,
// AppendCallback, InsertCallback) belongs to an owner too: the one passed with
// it, as Event::Subscribe takes one, or else the tween's owner and target.
// A callback whose owner is gone never runs. So
//
//     Tweens::Scale(piece, 1.2f, 0.3f).OnComplete(this, [this] { Next(); });
//     Tweens::Delay(2.0f, this).OnComplete([this] { ShowHand(); });
//
// never call into a destroyed component. Only a target-less tween with no
// owner (engine code, tests) runs its callbacks unconditionally.
//
// Punches (PunchPosition, PunchScale, PunchRotation) shake a value around its
// start and end exactly on it: the offset follows punch * sin(2 pi n p) *
// (1 - p) over progress p in [0, 1], where
//   vibrato    is n per second of the tween: n = vibrato * duration full
//              oscillations, but never fewer than two, so that every punch
//              visibly bounces (scale 0.2, vibrato 2, 0.5 s: two out-and-back
//              swings, the second smaller);
//   elasticity (0-1) is how far the value swings back past the start on the
//              return half of each oscillation, as a fraction of the outward
//              swing: 0 never goes past the start, 1 as far back as out.
// The amplitude decays linearly to zero; punch tweens ignore SetEase.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {
struct TweenCore;
}

/// How repeated loops play.
enum class LoopType { Restart, Yoyo };

/// Handle to a tween or a sequence. Copies share the tween. Empty handles are inert.
class Tween {
public:
    Tween() = default;
    /// Sets the easing curve (default OutQuad).
    Tween& SetEase(Ease ease);
    /// Waits this many seconds before starting.
    Tween& SetDelay(float seconds);
    /// Plays loops times (-1: for ever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Treats the end value as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Writes the value only on the frames where the game clock enters a new
    /// step of this many seconds, and at the start and the end of each loop;
    /// 0 (the default) writes it every frame. For motion that is only shown
    /// (the tutorial hand's glide), where a child sees no difference at 30
    /// steps a second but every step is a redrawn frame. The tween's time,
    /// callbacks and end are as without steps; every stepped tween and
    /// animator (Animator::poseInterval) steps on the same frames.
    Tween& SetStepInterval(float seconds);
    /// Makes the tween belong to owner as well: it is dropped, callbacks
    /// unrun, once the owner is destroyed (or its destruction requested).
    Tween& SetOwner(Component* owner);
    /// Called once when the tween (all its loops) has finished. Without an
    /// owner the callback belongs to the tween's owner and target.
    Tween& OnComplete(std::function<void()> fn);
    /// OnComplete, run only while owner lives.
    Tween& OnComplete(Component* owner, std::function<void()> fn);
    /// Called after every advance.
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnUpdate(Component* owner, std::function<void()> fn);
    /// Called when the tween starts (after its delay).
    Tween& OnStart(std::function<void()> fn);
    Tween& OnStart(Component* owner, std::function<void()> fn);
    /// Called when the tween is killed or completes.
    Tween& OnKill(std::function<void()> fn);
    Tween& OnKill(Component* owner, std::function<void()> fn);
    /// Stops the tween; with complete, jumps to the end first (callbacks fire).
    void Kill(bool complete = false);
    /// Jumps to the end and fires OnComplete.
    void Complete();
    /// Pauses and resumes.
    void Pause();
    void Play();
    /// True until the tween has finished or been killed.
    bool IsActive() const;
    /// True while active and not paused.
    bool IsPlaying() const;
    /// True once it has completed all its loops.
    bool IsComplete() const;
    /// Length of one loop, seconds (sequences: their span).
    float Duration() const;
    /// Seconds advanced so far (delay excluded).
    float Elapsed() const;
    explicit operator bool() const { return static_cast<bool>(_core); }

    std::shared_ptr<detail::TweenCore> core() const { return _core; }
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

protected:
    std::shared_ptr<detail::TweenCore> _core;
};

/// A timeline of tweens and callbacks, itself a tween.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    /// Adds a tween after everything already in the sequence.
    Sequence& Append(Tween t);
    /// Adds a tween that starts with the last appended (or joined) one.
    Sequence& Join(Tween t);
    /// Adds a tween at a time from the sequence start, seconds.
    Sequence& Insert(float atSeconds, Tween t);
    /// Adds a pause at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds a callback at the end (it belongs to the sequence's owner).
    Sequence& AppendCallback(std::function<void()> fn);
    /// Adds a callback at the end, run only while owner lives.
    Sequence& AppendCallback(Component* owner, std::function<void()> fn);
    /// Adds a callback at a time, seconds.
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, Component* owner, std::function<void()> fn);
};

/// Tween constructors. Each targets an object and dies with it.
namespace Tweens {
/// World position to end over duration seconds.
Tween Move(Transform& t, Vector3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
/// Local position.
Tween LocalMove(Transform& t, Vector3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
/// Local scale.
Tween Scale(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
/// World rotation about z to end degrees.
Tween RotateZ(Transform& t, float endDegrees, float duration);
/// Local rotation about z.
Tween LocalRotateZ(Transform& t, float endDegrees, float duration);
/// Shakes the local position around its start by punch (world units),
/// vibrato oscillations per second (at least two in all), swinging back past
/// the start by elasticity (0-1) of the outward swing; ends exactly on the start.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
/// Shakes the local scale likewise (punch is added to the scale).
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
/// Shakes the local z rotation (degrees) likewise.
Tween PunchRotation(Transform& t, float punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1);
/// A float from start to end, fed to set each frame; dies with target when given.
Tween Float(GameObject* target, float start, float end, float duration,
            std::function<void(float)> set);
/// A colour through a getter and setter (renderers, images and labels build on this).
Tween ColorTo(GameObject& target, std::function<Color()> get, std::function<void(Color)> set,
              Color end, float duration);
/// A vector through a getter and setter.
Tween VectorTo(GameObject& target, std::function<Vector3()> get, std::function<void(Vector3)> set,
               Vector3 end, float duration);
/// A new empty sequence belonging to owner (none: it lives until it ends).
Sequence NewSequence(Component* owner = nullptr);
/// A tween that only waits seconds, then fires its callbacks; it belongs to
/// owner, so `Delay(1, this).OnComplete(...)` never runs after this is destroyed.
Tween Delay(float seconds, Component* owner = nullptr);
/// Kills every tween whose target is the object.
int Kill(GameObject& target, bool complete = false);
}  // namespace Tweens

/// Drives every tween. The engine calls Update once per frame.
class TweenManager {
public:
    static void Update(float dt);
    /// Number of live top-level tweens.
    static size_t ActiveCount();
    /// Kills everything (shutdown).
    static void Reset();
};

}  // namespace engine
