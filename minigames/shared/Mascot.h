// A mascot that cheers right moves and droops at wrong ones: the root is
// tweened (a hop for right, a wobble for wrong) while an animated child
// plays the reaction's state (or fires its trigger), and both return to idle
// once the reaction is over. Each game gives its own state and trigger names.
//
//     auto& mascot = root.AddComponent<minigames::Mascot>();
//     mascot.animator = child.GetComponent<engine::Animator>();
//     mascot.idleState = "Idle";
//     mascot.right = {.state = "Happy"};
//     mascot.wrong = {.trigger = "Sad"};
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace minigames {

/// One reaction of the mascot.
struct MascotReaction {
    std::string state;     ///< state played on the animator ("" : none)
    std::string trigger;   ///< trigger set instead, when given
    float seconds = 1.0f;  ///< how long before returning to idle; <= 0: the state's length
};

/// The mascot rig, on the mascot's root object.
class Mascot final : public engine::ComponentOf<Mascot> {
public:
    /// The animator of the animated child (none: only the root moves).
    engine::Ref<engine::Animator> animator;
    /// State the animator returns to after a reaction.
    std::string idleState = "Idle";
    /// Reaction to a right move.
    MascotReaction right{"Happy", "", 1.0f};
    /// Reaction to a wrong move.
    MascotReaction wrong{"Sad", "", 1.0f};

    Mascot() = default;
    /// Copies the set-up, not a reaction in progress.
    Mascot(const Mascot& o)
        : ComponentOf(o),
          animator(o.animator),
          idleState(o.idleState),
          right(o.right),
          wrong(o.wrong) {}

    /// Remembers the root's resting pose.
    void Awake() override;
    /// Plays the right reaction (replacing one in progress).
    void ShowRight();
    /// Plays the wrong reaction (replacing one in progress).
    void ShowWrong();
    /// True while a reaction plays.
    bool isReacting() const { return _reacting; }
    /// Number of reactions started (right, wrong).
    int rightCount() const { return _rightCount; }
    int wrongCount() const { return _wrongCount; }

private:
    void React(const MascotReaction& reaction, bool isRight);
    engine::Routine ReturnToIdle(float seconds);

    engine::Vector3 _restPosition;
    engine::Vector3 _restScale{1, 1, 1};
    engine::RoutineHandle _routine;
    bool _reacting = false;
    int _rightCount = 0;
    int _wrongCount = 0;
};

}  // namespace minigames
