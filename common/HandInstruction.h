// The tutorial hand: shows the child what to do at the start of a mini-game,
// either carrying a piece from where it lies to where it belongs (a drag
// demonstration) or tapping on a spot (a tap demonstration), over and over,
// until the game hides it at the child's first touch.
//
// Each demonstration gets an integer key, the index of its record; records
// are never removed, so a key names the same hand for the component's whole
// life, also after the hand has been hidden. Several hands may run at once.
// The component owns every hand it creates (they are children of its object)
// and the routines that run them.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "common/Hand.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Creates, runs and hides tutorial hands. One per scene, reached through Instance().
class HandInstruction final : public engine::ComponentOf<HandInstruction> {
public:
    /// The hand template (set in content): a picture with an animator whose
    /// controller has the bool "Hold" and the trigger "Click".
    engine::Ref<engine::GameObject> handPrefab;

    /// Name of the animator bool that holds a piece.
    static inline const std::string Hold = "Hold";
    /// Name of the animator trigger that taps.
    static inline const std::string Click = "Click";

    HandInstruction() = default;
    /// Clones keep the template but start with no hands.
    HandInstruction(const HandInstruction& o) : ComponentOf(o), handPrefab(o.handPrefab) {}

    /// The live component made last, or null once it has been destroyed.
    static HandInstruction* Instance() { return _instance.get(); }

    /// Makes this component the Instance.
    void Awake() override;

    /// Starts a drag demonstration and returns its key. The hand goes to
    /// startPosition (world units) and presses, moves to endPosition over
    /// duration seconds, releases, calls onComplete, waits delay seconds and
    /// starts over; the first round begins at once. A dummyObject given is
    /// carried by the hand: it becomes the hand's child, placed at the world
    /// origin at that moment, and keeps that offset from the hand.
    int ShowDragInstruction(engine::Vector3 startPosition, engine::Vector3 endPosition,
                            float duration, float delay, engine::GameObject* dummyObject = nullptr,
                            std::function<void()> onComplete = {});
    /// Starts a tap demonstration at position (world units) and returns its
    /// key: the hand taps, calls onComplete, waits delay seconds and starts over.
    int ShowTapInstruction(engine::Vector3 position, float delay,
                           std::function<void()> onComplete = {});
    /// Stops and destroys the hand (with the dummy object it carries). A key
    /// already hidden, negative or not yet handed out is left alone.
    void HideInstruction(int key);
    /// Stops the demonstration and takes the hand (and what it carries) off
    /// the screen while the child's finger is busy with a piece, so that the
    /// hand never moves a copy of a piece beside the piece being dragged.
    /// Pausing a paused, hidden or unknown key does nothing.
    void PauseInstruction(int key);
    /// Shows a paused hand again and starts its demonstration from the
    /// beginning of a round. Anything else is left alone.
    void ResumeInstruction(int key);
    /// True while the key's hand is paused.
    bool isPaused(int key) const;
    /// The record of a key that was handed out (a game that moves the hand
    /// itself must test MObject, which is absent once hidden). Throws
    /// std::out_of_range for any other key. The reference stays valid for
    /// the component's life.
    Hand& GetHand(int key);
    /// Number of keys handed out so far.
    int handCount() const { return static_cast<int>(_hands.size()); }

private:
    // What a demonstration does, so that a paused hand can start over.
    struct Demonstration {
        bool drag = false;
        engine::Vector3 start, end;
        float duration = 0, delay = 0;
        std::function<void()> onComplete;
        bool paused = false;
    };

    int CreateHand();
    void StartDemonstration(int key);
    float CurrentStateLength(int key) const;
    void CallOnComplete(const std::function<void()>& onComplete) const;
    engine::Routine DragRoutine(int key, engine::Vector3 startPosition, engine::Vector3 endPosition,
                                float duration, float delay, std::function<void()> onComplete);
    engine::Routine TapRoutine(int key, engine::Vector3 position, float delay,
                               std::function<void()> onComplete);

    std::deque<Hand> _hands;  // a deque keeps references from GetHand valid as it grows
    std::deque<Demonstration> _demonstrations;  // one per hand, same index
    static inline engine::Ref<HandInstruction> _instance;
};
