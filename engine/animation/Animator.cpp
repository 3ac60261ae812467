/*
 * Plays the named states of a controller on an object and its children. Enabled animators register
 * in a shared list, and AdvanceAll steps them by the frame's time. Every change of state goes
 * through Enter, which poses the object at once but leaves the events at time 0 to the next
 * Advance. Advance then fires events, tries transitions and writes the pose, looking at the state
 * again after events because a handler may have changed it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<Ref<Animator>>& Active() {
    static std::vector<Ref<Animator>> list;
    return list;
}

// Needs at least one key, in ascending time. Outside the keys the nearest end value holds; with
// keys at 0 and 0.4, t = 0.1 blends a quarter of the way.
template <class T, class Lerp>
T Sample(const std::vector<Keyframe<T>>& keys, float t, Lerp lerp) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return lerp(keys[i - 1].value, keys[i].value, u);
        }
    }
    return keys.back().value;
}

}  // namespace

const AnimationState* AnimatorController::Find(const std::string& state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // An empty state makes OnEnable enter the default one later, when the object is inactive now.
    _state.clear();
    if (_controller && gameObject().activeInHierarchy()) {
        Enter(_controller->defaultState.empty() && !_controller->states.empty()
                  ? _controller->states.front().name
                  : _controller->defaultState);
    }
}

// Keys are relative to this pose: position and rotation are added to it and scale multiplies it,
// so it is taken before any state is entered.
void Animator::Awake() {
    _basePosition = transform().localPosition();
    _baseScale = transform().localScale();
    _baseRotation = transform().localEulerAngles().z;
}

void Animator::OnEnable() {
    Active().push_back(Ref<Animator>(this));
    // An animator enabled again keeps its state and time; only one without a state starts at the
    // default, or at the first state when no default is named.
    if (_state.empty() && _controller) {
        Enter(_controller->defaultState.empty() && !_controller->states.empty()
                  ? _controller->states.front().name
                  : _controller->defaultState);
    }
}

void Animator::OnDisable() {
    std::erase_if(Active(), [this](const Ref<Animator>& r) { return !r || r.get() == this; });
}

// Playing the current state restarts it from time 0; an unknown name leaves the current state
// running.
void Animator::Play(const std::string& state) {
    if (!_controller || !_controller->Find(state)) {
        Debug::LogError("Animator on '" + name() + "': no state named '" + state + "'");
        return;
    }
    Enter(state);
}

void Animator::SetBool(const std::string& n, bool value) {
    _bools[n] = value;
}
bool Animator::GetBool(const std::string& n) const {
    auto it = _bools.find(n);
    return it != _bools.end() && it->second;
}
// Stays set until a transition uses it up or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& n) {
    _triggers[n] = true;
}
void Animator::ResetTrigger(const std::string& n) {
    _triggers.erase(n);
}

float Animator::GetCurrentStateLength() const {
    const AnimationState* s = _controller ? _controller->Find(_state) : nullptr;
    return s ? s->length : 0;
}

void Animator::Enter(const std::string& state) {
    _state = state;
    _time = 0;
    _entered = true;
    ApplyPose();
}

namespace {

// Plain linear blend without wrapping: from 350 to 10 it turns back through 180, which also lets
// keys describe several full turns.
float LerpAngle(float a, float b, float u) {
    return a + (b - a) * u;
}

// Writes the properties that have keys, at time t, onto one object; the
// others are left alone.
template <class Track>
void ApplyTrack(const Track& k, float t, GameObject& go, Vector3 basePosition, Vector3 baseScale,
                float baseRotation) {
    Transform& tr = go.transform();
    if (!k.position.empty())
        tr.SetLocalPosition(basePosition + Sample(k.position, t, Vector3::LerpUnclamped));
    if (!k.rotation.empty()) {
        Vector3 e = tr.localEulerAngles();
        tr.SetLocalEulerAngles({e.x, e.y, baseRotation + Sample(k.rotation, t, LerpAngle)});
    }
    if (!k.scale.empty())
        tr.SetLocalScale(Vector3::Scale(baseScale, Sample(k.scale, t, Vector3::LerpUnclamped)));
    if (k.color.empty() && k.sprite.empty()) return;
    if (auto* g = go.GetComponent<IAnimatedGraphic>()) {
        if (!k.color.empty()) g->SetAnimatedColor(Sample(k.color, t, Color::LerpUnclamped));
        if (!k.sprite.empty()) {
            // Sprites switch without blending: the last key at or before t wins, and the first one
            // serves before its own time.
            std::shared_ptr<Sprite> sp = k.sprite.front().value;
            for (const auto& key : k.sprite)
                if (key.time <= t) sp = key.value;
            g->SetAnimatedSprite(sp);
        }
    }
}

}  // namespace

// The returned pointer is into _bound, so it holds only until the next Bind, which may grow the
// vector.
Animator::Bound* Animator::Bind(const std::string& path) {
    auto it =
        std::find_if(_bound.begin(), _bound.end(), [&](const Bound& b) { return b.path == path; });
    if (it != _bound.end() && it->target) return &*it;
    Transform* child = transform().FindPath(path);
    if (!child) {
        if (it == _bound.end()) {  // reported once per path
            // The entry without a target silences later reports, while the child is still looked
            // for at each pose.
            _bound.push_back(Bound{path, {}, {}, {1, 1, 1}, 0});
            Debug::LogError("Animator on '" + name() + "': no child '" + path + "' for state '" +
                            _state + "'; its track is skipped");
        }
        return nullptr;
    }
    if (it == _bound.end()) it = _bound.insert(_bound.end(), Bound{path, {}, {}, {1, 1, 1}, 0});
    // A child found for the first time (or again, after it went) is animated
    // from its pose now.
    it->target = Ref<Transform>(child);
    it->position = child->localPosition();
    it->scale = child->localScale();
    it->rotation = child->localEulerAngles().z;
    return &*it;
}

void Animator::ApplyPose() {
    const AnimationState* s = _controller ? _controller->Find(_state) : nullptr;
    if (!s) return;
    ApplyTrack(*s, _time, gameObject(), _basePosition, _baseScale, _baseRotation);
    for (const AnimationTrack& track : s->tracks) {
        if (track.path.empty()) {
            ApplyTrack(track, _time, gameObject(), _basePosition, _baseScale, _baseRotation);
            continue;
        }
        Bound* b = Bind(track.path);
        if (!b) continue;
        ApplyTrack(track, _time, b->target->gameObject(), b->position, b->scale, b->rotation);
    }
}

void Animator::FireEvents(float from, float to) {
    const AnimationState* s = _controller ? _controller->Find(_state) : nullptr;
    if (!s) return;
    // Copied because a handler may call Play and overwrite _state during the loop.
    std::string state = _state;
    for (const auto& e : s->events) {
        // Open at the start and closed at the end, so consecutive steps never fire an event twice;
        // a start of -1 takes in events at time 0.
        if (e.time > from && e.time <= to) {
            if (!gameObject().SendMessage(e.operation) &&
                std::find(_unhandledLogged.begin(), _unhandledLogged.end(), e.operation) ==
                    _unhandledLogged.end()) {
                _unhandledLogged.push_back(e.operation);
                Debug::LogError("Animator on '" + name() + "': no component handles the event '" +
                                e.operation + "' of state '" + state + "'");
            }
            if (!Ref<Animator>(this)) return;  // an event destroyed the animator
            if (_state != state) return;       // an event changed the state
        }
    }
}

// Takes the first transition in list order whose conditions hold, at most one per call.
bool Animator::TryTransitions(bool atEnd) {
    if (!_controller) return false;
    for (const auto& tr : _controller->transitions) {
        if (!tr.from.empty() && tr.from != _state) continue;
        // A transition from any state would otherwise restart its own target over and over.
        if (tr.from.empty() && tr.to == _state) continue;
        if (tr.atEnd && !atEnd) continue;
        if (!tr.trigger.empty()) {
            auto it = _triggers.find(tr.trigger);
            if (it == _triggers.end() || !it->second) continue;
            // Used up only here, so a trigger whose transition is not yet possible stays waiting.
            _triggers.erase(it);
        } else if (!tr.boolName.empty()) {
            if (GetBool(tr.boolName) != tr.boolValue) continue;
        } else if (!tr.atEnd) {
            continue;  // a transition with no condition happens at the end only
        }
        Enter(tr.to);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    const AnimationState* s = _controller ? _controller->Find(_state) : nullptr;
    if (!s) return;
    if (_entered) {
        _entered = false;
        FireEvents(-1, 0);
        // A handler may have entered a state, even this same one; its own time 0 events must then
        // fire first, on the next Advance.
        s = _controller->Find(_state);
        if (!s || _entered) return;
    }
    if (TryTransitions(false)) return;
    float before = _time;
    _time += dt * speed;
    if (_time >= s->length) {
        // With length 1, a step from 0.9 to 1.2 fires the events in (0.9, 1], wraps to 0.2, then
        // fires those from 0 to 0.2. Looping states never reach the end transitions below.
        if (s->loop && s->length > 0) {
            FireEvents(before, s->length);
            if (_state != s->name) return;
            while (_time >= s->length) _time -= s->length;
            FireEvents(-1, _time);
            if (PoseDue()) ApplyPose();
            return;
        }
        // Held at the end, the next step covers an empty span, so end events do not repeat. The
        // pose ignores poseInterval to land exactly on the last keys, and end transitions are
        // tried again each frame.
        _time = s->length;
        FireEvents(before, _time);
        if (_state != s->name) return;
        ApplyPose();
        TryTransitions(true);
        return;
    }
    FireEvents(before, _time);
    if (PoseDue()) ApplyPose();
}

bool Animator::PoseDue() {
    if (poseInterval <= 0) return true;
    // Counts intervals on the common clock, so animators with equal intervals pose in the same
    // frames: at 0.1, times 0.25 and 0.29 share step 2 and 0.31 starts step 3.
    const auto step = static_cast<long long>(std::floor(Time::timeAsDouble() / poseInterval));
    if (step == _poseStep) return false;
    _poseStep = step;
    return true;
}

void Animator::AdvanceAll(float dt) {
    // A copy, as advancing may start or stop animators; kept to spare an
    // allocation every frame (AdvanceAll never runs inside itself).
    static std::vector<Ref<Animator>> list;
    list.assign(Active().begin(), Active().end());
    for (auto& a : list)
        if (a && a->isActiveAndEnabled() && !a->isDestroyRequested()) a->Advance(dt);
    list.clear();
    std::erase_if(Active(), [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
