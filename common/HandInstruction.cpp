/*
 * Plays looping drag and tap demonstrations with instances of a hand template. A key is an index
 * into both _hands and _demonstrations, which grow together and are not shortened here, so hiding
 * one hand leaves the other keys valid. Each Show call stores its parameters and starts a routine
 * for one round, which ends by starting the next. The stored parameters let a paused hand begin
 * again, and an empty MObject marks a hand that is gone.
 */
#include "common/HandInstruction.h"

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"

using engine::Vector3;
using engine::WaitForSeconds;

void HandInstruction::Awake() {
    _instance = engine::Ref<HandInstruction>(this);
}

// Adds a slot to both lists even when there is no template. The caller then still gets a valid
// key, but its hand has no object and no demonstration is started.
int HandInstruction::CreateHand() {
    _hands.emplace_back();
    _demonstrations.emplace_back();
    const int key = static_cast<int>(_hands.size()) - 1;
    Hand& hand = _hands.back();
    engine::GameObject* prefab = handPrefab.get();
    if (!prefab) {
        engine::Debug::LogError("HandInstruction on '" + name() + "': no hand template is set");
        return key;
    }
    engine::GameObject& instance = engine::Instantiate(*prefab, &transform());
    hand.MObject = engine::Ref<engine::GameObject>(instance);
    hand.MAnimator =
        engine::Ref<engine::Animator>(instance.GetComponentInChildren<engine::Animator>());
    return key;
}

int HandInstruction::ShowDragInstruction(Vector3 startPosition, Vector3 endPosition, float duration,
                                         float delay, engine::GameObject* dummyObject,
                                         std::function<void()> onComplete) {
    const int key = CreateHand();
    engine::GameObject* hand = _hands[key].MObject.get();
    if (hand && dummyObject) {
        // As a child of the hand, the dummy object is carried along by the glide. This happens
        // before the first round moves the hand to its start.
        dummyObject->transform().SetParent(&hand->transform(), true);
        dummyObject->transform().SetPosition(Vector3::zero());
    }
    _demonstrations[key] = {true,     startPosition, endPosition,
                            duration, delay,         std::move(onComplete)};
    if (hand) StartDemonstration(key);
    return key;
}

int HandInstruction::ShowTapInstruction(Vector3 position, float delay,
                                        std::function<void()> onComplete) {
    const int key = CreateHand();
    // A tap uses the same record as a drag, with both ends at one position and a duration of 0.
    _demonstrations[key] = {false, position, position, 0, delay, std::move(onComplete)};
    if (_hands[key].MObject) StartDemonstration(key);
    return key;
}

// The routines take their parameters by value, so a running round does not depend on the stored
// record staying in place when more hands are added.
void HandInstruction::StartDemonstration(int key) {
    const Demonstration& d = _demonstrations[key];
    _hands[key].MRoutine =
        d.drag ? StartRoutine(DragRoutine(key, d.start, d.end, d.duration, d.delay, d.onComplete))
               : StartRoutine(TapRoutine(key, d.start, d.delay, d.onComplete));
}

// Does nothing for an unknown key, a hand already paused or one that is gone. The tween is killed
// as well as the routine because it moves the hand by itself and would otherwise outlive the
// round.
void HandInstruction::PauseInstruction(int key) {
    if (key < 0 || key >= handCount() || _demonstrations[key].paused) return;
    Hand& hand = _hands[key];
    engine::GameObject* object = hand.MObject.get();
    if (!object) return;
    StopRoutine(hand.MRoutine);
    engine::Tweens::Kill(*object);
    object->SetActive(false);
    _demonstrations[key].paused = true;
}

// Plays the round from its beginning, not from the point of the pause. A hand paused during the
// delay after its callback therefore calls it again at the end of the repeated round.
void HandInstruction::ResumeInstruction(int key) {
    if (key < 0 || key >= handCount() || !_demonstrations[key].paused) return;
    engine::GameObject* object = _hands[key].MObject.get();
    if (!object) return;
    _demonstrations[key].paused = false;
    object->SetActive(true);
    StartDemonstration(key);
}

// A hand hidden while paused keeps its paused flag, so its object must be checked too.
bool HandInstruction::isPaused(int key) const {
    return key >= 0 && key < handCount() && _demonstrations[key].paused && _hands[key].MObject;
}

// The slot stays, and only its reference is emptied. Pausing, resuming or hiding the same key
// again then has no effect.
void HandInstruction::HideInstruction(int key) {
    if (key < 0 || key >= handCount()) return;
    Hand& hand = _hands[key];
    if (!hand.MObject) return;
    StopRoutine(hand.MRoutine);
    engine::Destroy(hand.MObject.get());
    hand.MObject.Reset();
}

Hand& HandInstruction::GetHand(int key) {
    if (key < 0 || key >= handCount())
        throw std::out_of_range("HandInstruction::GetHand: no hand has the key " +
                                std::to_string(key));
    return _hands[key];
}

// An empty callback is allowed. Only exceptions derived from std::exception are caught here;
// others pass on to the routine.
void HandInstruction::CallOnComplete(const std::function<void()>& onComplete) const {
    if (!onComplete) return;
    try {
        onComplete();
    } catch (const std::exception& e) {
        // A failing game callback must not end the demonstration.
        engine::Debug::LogError("HandInstruction on '" + name() +
                                "': the completion callback failed: " + e.what());
    }
}

// A hand without an animator gives 0, so its press and release waits take no time but the glide is
// still shown.
float HandInstruction::CurrentStateLength(int key) const {
    const engine::Animator* animator = _hands[key].MAnimator.get();
    return animator ? animator->GetCurrentStateLength() : 0.0f;
}

// One round of the drag demonstration; the next round is a new routine so
// that each round starts from a clean state. The routine belongs to this
// component, so `this` is alive whenever it runs; the hand itself may have
// been destroyed by someone else, which ends the loop.
engine::Routine HandInstruction::DragRoutine(int key, Vector3 startPosition, Vector3 endPosition,
                                             float duration, float delay,
                                             std::function<void()> onComplete) {
    engine::GameObject* hand = _hands[key].MObject.get();
    if (!hand) co_return;
    hand->transform().SetPosition(startPosition);
    if (engine::Animator* a = _hands[key].MAnimator.get()) a->SetBool(Hold, true);
    // The hand is looked up again after this and later waits, since it may have gone in the
    // meantime. With state lengths of 0.25 s, a duration of 1 s and a delay of 0.5 s, the callback
    // comes at 1.5 s and the next round at 2 s.
    co_await WaitForSeconds(CurrentStateLength(key));

    if (!(hand = _hands[key].MObject.get())) co_return;
    // The glide is only shown (no finger moves it): 30 steps a second, on
    // the frames the hand's own pose and the mascots step on.
    engine::Tweens::Move(hand->transform(), endPosition, duration)
        .SetStepInterval(engine::Animator::ShowOnlyStep);
    // The tween runs alongside the routine; waiting for the same duration holds back the release
    // until the glide is over.
    co_await WaitForSeconds(duration);

    if (!_hands[key].MObject) co_return;
    if (engine::Animator* a = _hands[key].MAnimator.get()) a->SetBool(Hold, false);
    co_await WaitForSeconds(CurrentStateLength(key));

    CallOnComplete(onComplete);
    if (delay > 0) co_await WaitForSeconds(delay);

    if (!_hands[key].MObject) co_return;
    // The new handle replaces the finished round's, so that pausing or hiding stops the round now
    // running. The callback can be moved because this round has no more use for it.
    _hands[key].MRoutine = StartRoutine(
        DragRoutine(key, startPosition, endPosition, duration, delay, std::move(onComplete)));
}

// Follows the pattern of DragRoutine without a glide. The tap is a trigger that returns to rest by
// itself, so there is no bool to turn off before the callback.
engine::Routine HandInstruction::TapRoutine(int key, Vector3 position, float delay,
                                            std::function<void()> onComplete) {
    engine::GameObject* hand = _hands[key].MObject.get();
    if (!hand) co_return;
    hand->transform().SetPosition(position);
    if (engine::Animator* a = _hands[key].MAnimator.get()) a->SetTrigger(Click);
    co_await WaitForSeconds(CurrentStateLength(key));

    CallOnComplete(onComplete);
    if (delay > 0) co_await WaitForSeconds(delay);

    if (!_hands[key].MObject) co_return;
    _hands[key].MRoutine = StartRoutine(TapRoutine(key, position, delay, std::move(onComplete)));
}
