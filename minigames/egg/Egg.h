// One egg of the row: a tap cracks a letter egg (once) and shakes a blank one.
#pragma once

#include "common/ClickHandler.h"
#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace egg {

class Manager;

/// An egg.
class Egg final : public engine::ComponentOf<Egg> {
public:
    /// Index of its template in the manager's eggs.
    int eggNumber = 0;
    /// True for the two eggs without the letter.
    bool blankEgg = false;
    /// The tap input added on the first frame.
    engine::Ref<ClickHandler> clickHandler;
    /// The game.
    engine::Ref<Manager> manager;

    Egg() = default;
    /// Copies the set-up, not the play.
    Egg(const Egg& o) : ComponentOf(o), eggNumber(o.eggNumber), blankEgg(o.blankEgg) {}

    /// Finds the manager and adds the ClickHandler.
    void Start() override;
    /// A tap on the egg.
    void ClickAction();
    /// True once a letter egg has started cracking.
    bool cracking() const { return _cracking; }

    /// The egg will roll to its row spot (it is not settled until then).
    void ExpectRoll() { _settled = false; }
    /// Rolls the egg to its row spot (world units) over seconds.
    void RollTo(engine::Vector3 spot, float seconds);
    /// The roll did not happen (no spot): the egg stays where it is.
    void Settle() { _settled = true; }
    /// True once the egg rests on its row spot (or was never going to roll).
    bool settled() const { return _settled; }

private:
    engine::Routine ShakeWhenSettled();

    bool _cracking = false;
    // The roll owns the egg's position while it lasts; a shake of a blank
    // egg tapped meanwhile waits for the roll to end, so that it shakes
    // around the row spot and ends there.
    bool _settled = true;
    engine::Tween _shake;
};

}  // namespace egg
