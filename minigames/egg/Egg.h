// One egg of the row: a tap cracks a letter egg (once) and shakes a blank one.
#pragma once

#include "common/ClickHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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

private:
    bool _cracking = false;
};

}  // namespace egg
