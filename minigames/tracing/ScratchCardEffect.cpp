/*
 * Each frame turns the held pointer into a point on the current stroke's centre line and lays a
 * stamp there once it is far enough from the last one. Callers switch stamping on through
 * isPressed and take stamps away through ClearTrace or DeleteMaskPrefabs. _listIndex and
 * CreateNewList decide which list the next stamp joins, while _anchored says whether there is a
 * place to measure the distance from.
 */
#include "minigames/tracing/ScratchCardEffect.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "minigames/tracing/TracedStroke.h"

ScratchCardEffect* ScratchCardEffect::Instance() {
    return _instance.get();
}

void ScratchCardEffect::Awake() {
    _instance = engine::Ref<ScratchCardEffect>(*this);
}

void ScratchCardEffect::OnDestroy() {
    if (_instance.get() == this) _instance.Reset();
}

engine::Transform* ScratchCardEffect::ContainerFor(int stroke) const {
    if (stroke == 0) return &transform();
    // Stroke 2 reads child 1. The effect object is also the parent of stroke 0's stamps, so the
    // stroke containers must be its first children for this index to hold.
    if (stroke < 0 || stroke - 1 >= transform().childCount()) return nullptr;
    return &transform().GetChild(stroke - 1);
}

int ScratchCardEffect::stampCount() const {
    int n = 0;
    for (const auto& list : maskPrefabs) n += static_cast<int>(list.size());
    return n;
}

void ScratchCardEffect::Update() {
    TracedStroke* stroke = TracedStroke::Current();
    engine::Camera* camera = engine::Camera::main();
    if (isPressed && camera && stroke && maskPrefab) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        engine::Vector3 w = camera->ScreenToWorldPoint({pointer.x, pointer.y, 1});
        // Under the finger, on the stroke's centre line: a finger a little
        // off the centre still colours the stroke's whole width.
        const engine::Vector2 on = stroke->NearestOnCurrentStroke(w.XY());
        w = {on.x, on.y, w.z};
        // The first frame of a hold only sets the anchor. With a distance of 0.15, moves of 0.10
        // and then 0.06 straight on lay one stamp, at 0.16, because the anchor stays put in
        // between.
        if (!_anchored) {
            _anchor = w.XY();
            _anchored = true;
        } else if (engine::Vector2::Distance(w.XY(), _anchor) >= minStampDistance) {
            if (engine::Transform* container = ContainerFor(stroke->currentStroke())) {
                Stamp(w, *container);
                _anchor = w.XY();
            } else if (_reportedStroke != stroke->currentStroke()) {
                // The anchor does not move here, so this branch can come up again on the next
                // frame; remembering the stroke stops the error from repeating.
                _reportedStroke = stroke->currentStroke();
                engine::Debug::LogError("ScratchCardEffect: no stamp container for stroke " +
                                        std::to_string(stroke->currentStroke() + 1));
            }
        }
    } else {
        _anchored = false;
    }
    if (stroke && engine::Input::GetMouseButtonDown(0)) stroke->PressedAgain();
    // Cleared after the stamping above, so the frame of the release can still lay a stamp.
    if (engine::Input::GetMouseButtonUp(0)) isPressed = false;
}

void ScratchCardEffect::Stamp(engine::Vector3 at, engine::Transform& container) {
    engine::GameObject& stamp = engine::Instantiate(*maskPrefab, at, 0, &container);
    if (CreateNewList || _listIndex < 0) {
        maskPrefabs.push_back({engine::Ref<engine::GameObject>(stamp)});
        CreateNewList = false;
        _listIndex = static_cast<int>(maskPrefabs.size()) - 1;
    } else {
        maskPrefabs[static_cast<size_t>(_listIndex)].emplace_back(stamp);
    }
}

void ScratchCardEffect::DeleteMaskPrefabs() {
    for (auto& list : maskPrefabs)
        for (auto& stamp : list)
            if (stamp) engine::Destroy(stamp.get());
    maskPrefabs.clear();
    _listIndex = -1;
    CreateNewList = true;
    _anchored = false;
}

// CreateNewList is left as it is: unless a caller sets it, the next stamp joins this same emptied
// list, whose index stays valid.
void ScratchCardEffect::ClearTrace() {
    _anchored = false;
    if (_listIndex < 0 || _listIndex >= static_cast<int>(maskPrefabs.size())) return;
    auto& list = maskPrefabs[static_cast<size_t>(_listIndex)];
    for (auto& stamp : list)
        if (stamp) engine::Destroy(stamp.get());
    list.clear();
}
