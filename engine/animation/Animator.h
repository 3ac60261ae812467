// Animation state machines as data.
//
// An AnimatorController holds named states (length, loop, keyframed tracks,
// events) and transitions between them, driven by bool and trigger
// parameters or by the end of a state. An Animator component plays one
// controller on its object: Play(state) jumps to a state, SetBool/SetTrigger
// feed the transitions, which the animator evaluates once per frame (after
// tweens), so a parameter set now moves the state on the next advance.
//
// Tracks: position and rotation are offsets from the object's local pose
// when the animator woke; scale multiplies it; colour and sprite go to the
// first component of the object implementing IAnimatedGraphic. A state's own
// keyframe lists drive the animator's object; its `tracks` drive objects
// below it, each named by a path of child names from the animator's object
// ("Body/Head"), with offsets from that child's pose when the track first
// touched it. A missing child is logged once and skipped.
//
// A state writes only what it has keys for: a property without keys in the
// state (on that object) is left alone, so a state that animates only scale
// never resets position, and code or tweens may move the animator's object
// while a state animates its children.
//
// Events call the named operation on the object's components
// (GameObject::SendMessage) when the state's time passes their time (events
// at 0 fire on entry). An event that no component handles logs one error
// line naming the operation, the state and the object, once per animator and
// operation (a looping state does not repeat it).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

/// A renderer or image whose colour and sprite an animation can drive.
class IAnimatedGraphic {
public:
    virtual ~IAnimatedGraphic() = default;
    virtual void SetAnimatedColor(Color c) = 0;
    virtual void SetAnimatedSprite(std::shared_ptr<Sprite> sprite) = 0;
};

/// A value at a time in a state, seconds.
template <class T>
struct Keyframe {
    float time = 0;
    T value{};
};

/// An operation called at a time of a state.
struct AnimationEvent {
    float time = 0;
    std::string operation;
};

/// The keyframes of one object below the animator's object.
struct AnimationTrack {
    std::string path;  ///< child names from the animator's object: "Body/Head"
    std::vector<Keyframe<Vector3>> position;  ///< local offsets
    std::vector<Keyframe<float>> rotation;    ///< z offsets, degrees
    std::vector<Keyframe<Vector3>> scale;     ///< factors of the child's first-touched scale
    std::vector<Keyframe<Color>> color;
    std::vector<Keyframe<std::shared_ptr<Sprite>>> sprite;  ///< step keys
};

/// One state of a controller. Its own keyframe lists drive the animator's object.
struct AnimationState {
    std::string name;
    float length = 1;  ///< seconds
    bool loop = false;
    std::vector<Keyframe<Vector3>> position;  ///< local offsets
    std::vector<Keyframe<float>> rotation;    ///< z offsets, degrees
    std::vector<Keyframe<Vector3>> scale;     ///< factors of the woken scale
    std::vector<Keyframe<Color>> color;
    std::vector<Keyframe<std::shared_ptr<Sprite>>> sprite;  ///< step keys
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;  ///< objects below the animator's (by path)
};

/// A transition from a state ("" = any state) to another.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;   ///< fires when this trigger is set (consumed)
    std::string boolName;  ///< fires when this bool equals boolValue
    bool boolValue = true;
    bool atEnd = false;  ///< only once the state has played to its end
};

/// The data of a state machine. Shared between animators (immutable once built).
struct AnimatorController {
    std::string name;
    std::vector<AnimationState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  ///< entered on wake; first state when empty
    /// The state with this name, or null.
    const AnimationState* Find(const std::string& state) const;
};

/// Plays a controller on its object.
class Animator final : public ComponentOf<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : _controller(std::move(controller)) {}

    /// The controller played (may be replaced; the default state is entered).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

    /// Jumps to the named state at its start (unknown names log an error).
    void Play(const std::string& state);
    /// Sets a bool parameter.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Sets a trigger (consumed by the first transition that uses it).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Name of the current state ("" before any).
    const std::string& currentStateName() const { return _state; }
    /// Length of the current state, seconds (0 without one).
    float GetCurrentStateLength() const;
    /// Seconds into the current state.
    float currentStateTime() const { return _time; }
    /// Playback speed factor.
    float speed = 1;
    /// Seconds between writes of the pose while a state plays; 0 writes it
    /// every frame. For motion that is only shown (a mascot's idle sway, the
    /// tutorial hand), where a child sees no difference at 30 steps a second
    /// but every step is a redrawn frame. The state's clock, events and
    /// transitions still advance every frame; the pose is written on entering
    /// a state, at the end of one that does not loop, and on the frames where
    /// the game clock enters a new step of this length. Every animator steps
    /// on the same frames, so the frames between change nothing on screen and
    /// are not drawn again.
    float poseInterval = 0;
    /// The step of show-only motion: 30 a second, half the frame rate.
    static constexpr float ShowOnlyStep = 1.0f / 30.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Advances one frame (called by the engine after tweens).
    void Advance(float dt);
    /// Advances every enabled animator (engine, once per frame).
    static void AdvanceAll(float dt);

private:
    /// A child driven by tracks, and its pose when a track first touched it.
    struct Bound {
        std::string path;
        Ref<Transform> target;
        Vector3 position, scale{1, 1, 1};
        float rotation = 0;
    };
    Bound* Bind(const std::string& path);
    void Enter(const std::string& state);
    void ApplyPose();
    /// True when the pose is to be written this frame (see poseInterval).
    bool PoseDue();
    void FireEvents(float from, float to);
    bool TryTransitions(bool atEnd);

    std::shared_ptr<const AnimatorController> _controller;
    std::map<std::string, bool> _bools;
    std::map<std::string, bool> _triggers;
    std::string _state;
    float _time = 0;
    long long _poseStep = -1;  // step of the game clock the pose was last written in
    bool _entered = false;     // entry events not yet fired
    Vector3 _basePosition, _baseScale{1, 1, 1};
    float _baseRotation = 0;
    std::vector<Bound> _bound;
    std::vector<std::string> _unhandledLogged;  // events already reported as unhandled
};

}  // namespace engine
